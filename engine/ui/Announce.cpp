#include "engine/ui/Announce.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/TypeInfo.h"

namespace eng {

namespace {

// Whether a clock that went from `before` to `now` whole seconds ran down to
// one of the seconds the scene marks.
bool reachedMark(const Announce& a, int before, int now) {
  if (now <= 0 || now >= before) return false;
  if (now <= a.last) return true;
  // The highest multiple of `every` below `before` (both are positive here).
  return a.every > 0 && (before - 1) / a.every * a.every >= now;
}

}  // namespace

std::optional<int> wholeSecondsLeft(std::string_view text) {
  std::size_t at = 0;
  const bool negative = at < text.size() && text[at] == '-';
  if (negative) ++at;
  // A clock shows minutes at most; more digits than an int holds are no clock.
  constexpr int kMostDigits = 9;
  int whole = 0, digits = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, ++digits) {
    if (digits == kMostDigits) return std::nullopt;
    whole = whole * 10 + (text[at] - '0');
  }
  if (digits == 0) return std::nullopt;
  bool fraction = false;
  if (at < text.size() && (text[at] == '.' || text[at] == ',')) {
    const std::size_t first = ++at;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) fraction = fraction || text[at] != '0';
    if (at == first) return std::nullopt;
  }
  if (at != text.size()) return std::nullopt;
  if (negative) return -whole;  // rounded up: -0.5 is 0, -1.0 is -1
  return fraction ? whole + 1 : whole;
}

std::vector<std::string> Announcer::update(const Engine& engine) {
  const bool newScene = !started_ || engine.sceneLoads() != loads_;
  started_ = true;
  loads_ = engine.sceneLoads();
  // The objects of the last call may be gone (a scene load): only the new
  // scene's are looked at, and the old entries only compared by address.
  if (newScene) heard_.clear();

  std::vector<Heard> now;
  std::vector<std::string> said;
  engine.forEachObject([&](Object& o) {
    const Announce* a = o.component<Announce>();
    if (!a || !o.text() || !o.activeInHierarchy()) return;
    const std::string& text = o.text()->text;
    now.push_back({&o, text});
    const auto before = std::find_if(heard_.begin(), heard_.end(), [&](const Heard& h) { return h.object == &o; });
    if (newScene || before == heard_.end() || before->text == text) return;
    if (a->when == AnnounceWhen::Changed) {
      said.push_back(text);
      return;
    }
    const std::optional<int> was = wholeSecondsLeft(before->text), is = wholeSecondsLeft(text);
    if (!was || !is || !reachedMark(*a, *was, *is)) return;
    const std::string figure = std::to_string(*is);
    said.push_back(a->caption && !a->caption->text.empty() ? a->caption->text + " " + figure : figure);
  });
  heard_ = std::move(now);
  return said;
}

void Announce::describe(Bind<Announce>& b) {
  b.field("when", &Announce::when, {"changed", "seconds"})
      .field("every", &Announce::every)
      .field("last", &Announce::last)
      .field("caption", &Announce::caption)
      .optional();
}

}  // namespace eng
