#include "frontends/web/WebStore.h"

#include <algorithm>
#include <charconv>

#include "engine/platform/Log.h"

namespace web {

namespace {

// A text as it goes into a log line: quoted, cut short, control characters
// masked so one odd value cannot break the log into several lines.
std::string quoted(std::string_view text) {
  const bool cut = text.size() > 40;
  std::string out = "\"";
  for (char c : text.substr(0, 40)) out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
  return out + (cut ? "...\"" : "\"");
}

}  // namespace

std::optional<int32_t> parseStored(std::string_view text) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  if (begin != end && *begin == '+') return std::nullopt;  // from_chars takes no '+', nor do we write one
  int32_t value = 0;
  auto [stop, err] = std::from_chars(begin, end, value);
  if (err != std::errc() || stop != end) return std::nullopt;
  return value;
}

const WebStore::Known& WebStore::known(std::string_view key) const {
  if (auto found = known_.find(key); found != known_.end()) return found->second;
  Known entry;
  if (std::optional<std::string> text = host_.get(key)) {
    if (std::optional<int32_t> parsed = parseStored(*text)) {
      entry.value = *parsed;
    } else {
      entry.damaged = true;
      log_.line("store: key " + quoted(key) + " holds the text " + quoted(*text) +
                ", not a 32-bit integer; it reads 0 until written");
    }
  }
  return known_.emplace(std::string(key), entry).first->second;
}

int32_t WebStore::read(std::string_view key) { return known(key).value; }

bool WebStore::damaged(std::string_view key) const { return known(key).damaged; }

void WebStore::write(std::string_view key, int32_t value) {
  if (auto found = known_.find(key); found != known_.end()) found->second = Known{value, false};
  else known_.emplace(std::string(key), Known{value, false});
  auto refused = std::find(refused_.begin(), refused_.end(), key);
  if (!host_.set(key, std::to_string(value))) {
    if (refused == refused_.end()) refused_.emplace_back(key);
    return;
  }
  if (refused != refused_.end()) refused_.erase(refused);
  // The host takes writes again: what it refused before goes to it now.
  std::erase_if(refused_, [this](const std::string& k) { return host_.set(k, std::to_string(known_.find(k)->second.value)); });
}

}  // namespace web
