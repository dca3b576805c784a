#include "frontends/driver/Driver.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <istream>
#include <ostream>
#include <sstream>
#include <type_traits>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/Host.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/Keys.h"
#include "game/data/Keys.h"

namespace driver {

namespace {

constexpr long kMaxFrames = 100'000'000;

std::string number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

double rounded(float v) { return std::round(static_cast<double>(v) * 10000.0) / 10000.0; }

template <class T>
bool parse(std::string_view s, T& out) {
  auto [end, err] = std::from_chars(s.data(), s.data() + s.size(), out);
  return err == std::errc() && end == s.data() + s.size();
}

std::string onClickText(const eng::Button& b) {
  std::string out;
  for (auto& binding : b.onClick) {
    if (!out.empty()) out += "; ";
    out += binding.target->type().name + "." + binding.action->name + "(";
    if (auto* i = std::get_if<int>(&binding.arg)) out += std::to_string(*i);
    if (auto* s = std::get_if<std::string>(&binding.arg)) out += nlohmann::json(*s).dump();
    out += ")";
  }
  return out;
}

// A field's value as `field` prints it: numbers, texts, a colour as
// [r, g, b, a], a reference as its object's path or null, a list as an array.
nlohmann::json jsonOf(const eng::FieldValue& value) {
  return std::visit(
      [](const auto& v) -> nlohmann::json {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, eng::Color>) {
          return nlohmann::json::array({v.r, v.g, v.b, v.a});
        } else if constexpr (std::is_same_v<V, eng::ObjectPath>) {
          return v ? nlohmann::json(*v) : nlohmann::json(nullptr);
        } else if constexpr (std::is_same_v<V, std::vector<eng::ObjectPath>>) {
          auto out = nlohmann::json::array();
          for (auto& p : v) out.push_back(p ? nlohmann::json(*p) : nlohmann::json(nullptr));
          return out;
        } else {
          return v;
        }
      },
      value);
}

nlohmann::json describe(const eng::Object& o) {
  nlohmann::json j;
  j["path"] = o.path();
  j["name"] = o.name();
  j["tag"] = o.tag();
  j["shown"] = o.activeInHierarchy();
  const eng::Object* root = &o;
  while (root->parent()) root = root->parent();
  j["survives"] = root->survivesLoads();
  auto types = nlohmann::json::array();
  for (auto& c : o.components()) types.push_back(c->type().name);
  j["components"] = types;
  if (o.text()) j["text"] = o.text()->text;
  if (o.image()) {
    auto& c = o.image()->color;
    j["color"] = {rounded(c.r), rounded(c.g), rounded(c.b), rounded(c.a)};
    j["image"] = o.image()->asset;
  }
  if (o.button()) {
    j["interactable"] = o.button()->interactable;
    j["onClick"] = onClickText(*o.button());
  }
  return j;
}

}  // namespace

Driver::Driver(eng::Host& host, ShotFn shot) : host_(host), shot_(std::move(shot)) {}

void Driver::frames(int n) {
  for (int i = 0; i < n; ++i) host_.engine().frame(kFrameSeconds);
}

int Driver::run(std::istream& in, std::ostream& out) {
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!command(line, out)) break;
    out.flush();
  }
  return 0;
}

bool Driver::command(const std::string& line, std::ostream& out) {
  auto& engine = host_.engine();
  std::string_view rest(line);
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  if (rest.empty()) return true;
  auto space = rest.find(' ');
  std::string cmd(rest.substr(0, space));
  std::string arg = space == std::string_view::npos ? "" : std::string(rest.substr(space + 1));
  while (!arg.empty() && arg.back() == ' ') arg.pop_back();
  auto error = [&](const std::string& why) { out << "error: " << why << "\n"; };
  auto ok = [&] { out << "ok\n"; };

  if (cmd == "quit") {
    ok();
    return false;
  } else if (cmd == "scene") {
    out << engine.sceneIndex() << " " << engine.sceneName() << "\n";
    ok();
  } else if (cmd == "frames" || cmd == "wait") {
    long n = 0;
    if (cmd == "frames") {
      if (!parse(arg, n) || n < 0 || n > kMaxFrames) return error("frames takes a count 0.." + std::to_string(kMaxFrames)), true;
    } else {
      double s = 0;
      std::istringstream is(arg);
      if (!(is >> s) || !is.eof() || !(s >= 0) || s * 60 > kMaxFrames) return error("wait takes seconds, 0 or more"), true;
      n = static_cast<long>(std::ceil(s * 60 - 1e-9));
    }
    frames(static_cast<int>(n));
    ok();
  } else if (cmd == "tap") {
    eng::Object* o = engine.find(arg);
    if (!o || !o->activeInHierarchy()) return error("no shown object at \"" + arg + "\""), true;
    engine.frame(kFrameSeconds, {o->canvasRect().centre(), false});
    ok();
  } else if (cmd == "key") {
    if (arg != "back") return error("the only key is \"back\""), true;
    engine.frame(kFrameSeconds, eng::keyInput(engine, eng::GameKey::back()));
    ok();
  } else if (cmd == "load") {
    int n = 0;
    if (!parse(arg, n) || n < 0 || n >= engine.sceneCount())
      return error("load takes a build index 0.." + std::to_string(engine.sceneCount() - 1)), true;
    engine.requestScene(n);
    frames(1);
    ok();
  } else if (cmd == "dump") {
    engine.forEachObject([&](eng::Object& o) { out << describe(o).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n"; });
    ok();
  } else if (cmd == "field") {
    auto cut = arg.rfind(' ');
    if (cut == std::string::npos) return error("field takes a target and a field name"), true;
    std::string target = arg.substr(0, cut), name = arg.substr(cut + 1);
    std::string path, type = target;
    if (auto colon = target.rfind(':'); colon != std::string::npos) {
      path = target.substr(0, colon);
      type = target.substr(colon + 1);
    }
    eng::Component* found = nullptr;
    if (!path.empty()) {
      if (eng::Object* o = engine.find(path)) found = o->component(type);
    } else {
      engine.forEachObject([&](eng::Object& o) {
        if (!found) found = o.component(type);
      });
    }
    if (!found) return error("no " + type + " component" + (path.empty() ? "" : " at \"" + path + "\"")), true;
    const eng::FieldInfo* f = found->type().field(name);
    if (!f) return error(type + " has no field \"" + name + "\""), true;
    out << jsonOf(f->get(*found)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    ok();
  } else if (cmd == "store") {
    for (std::string_view key : anahtar::hepsi) out << key << "=" << host_.store().read(key) << "\n";
    ok();
  } else if (cmd == "set") {
    auto cut = arg.find(' ');
    int32_t value = 0;
    if (cut == std::string::npos || cut == 0 || !parse(std::string_view(arg).substr(cut + 1), value))
      return error("set takes a key and a 32-bit integer"), true;
    host_.store().write(arg.substr(0, cut), value);
    ok();
  } else if (cmd == "log") {
    for (auto& l : host_.log().take()) out << l << "\n";
    ok();
  } else if (cmd == "sound") {
    out << "volume " << number(host_.audio().listenerVolume()) << "\n";
    for (auto& p : host_.audio().take()) out << "played " << p.clip << " " << number(p.volume) << "\n";
    ok();
  } else if (cmd == "platform") {
    for (auto& r : host_.platform().take())
      out << (r.kind == eng::Platform::Request::Open ? "opened " + r.address : std::string("quit")) << "\n";
    ok();
  } else if (cmd == "camera") {
    out << "aspect " << number(engine.cameraAspect()) << "\n";
    ok();
  } else if (cmd == "ads") {
    for (auto& ad : host_.ads().alive())
      out << eng::ads::kindName(ad->kind()) << " " << eng::ads::stateName(ad->state()) << "\n";
    ok();
  } else if (cmd == "ad") {
    if (arg != "watch" && arg != "close") return error("ad takes \"watch\" or \"close\""), true;
    if (!host_.ads().showing()) return error("no advert on screen"), true;
    host_.ads().finishShowing(arg == "watch");
    frames(1);
    ok();
  } else if (cmd == "shot") {
    if (arg.empty()) return error("shot takes a file name"), true;
    std::string why = "no renderer yet";
    if (!shot_ || !shot_(host_, arg, why)) return error(why), true;
    ok();
  } else {
    error("unknown command \"" + cmd + "\"");
  }
  return true;
}

}  // namespace driver
