/*
 * Drives the game from text commands, one a line, and answers each with its result lines and then
 * "ok" or "error: ...". run() reads lines and command() splits each into a name and an argument,
 * finds the name in kCommands and calls its function with a Session. Game time moves only in
 * commands that run frames, by a fixed step, so a script decides how far the game gets between two
 * questions. A failed command does not end the session; quit or the end of the input does.
 */
#include "frontends/driver/Driver.h"

#include <algorithm>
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
#include "frontends/driver/JsonText.h"

namespace driver {

namespace {

constexpr long kMaxFrames = 100'000'000;

// %g keeps six significant digits and drops trailing zeros, so 0.50 prints as 0.5.
std::string number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

// Accepts the text only when the number takes up all of it: "12" passes, while "12x", " 12",
// "+12", an empty text or a value too large for T fails. After a failure `out` may already be
// changed ("12x" leaves 12), so callers must look at the result first.
template <class T>
bool parse(std::string_view s, T& out) {
  auto [end, err] = std::from_chars(s.data(), s.data() + s.size(), out);
  return err == std::errc() && end == s.data() + s.size();
}

// Lists the click bindings as Type.action(argument), joined by "; ". A text argument goes through
// JSON so that its quotes and line breaks are escaped; an argument that is neither an int nor a
// text leaves the parentheses empty.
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

// Keeps each object or value on one line, as the protocol needs: an indent of -1 adds no line
// breaks, and breaks inside texts are escaped. Bytes that are not valid UTF-8 are replaced, where
// the default handler would throw.
std::string jsonLine(const nlohmann::json& j) { return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

nlohmann::json describe(const eng::Object& o) {
  nlohmann::json j;
  j["path"] = o.path();
  j["name"] = o.name();
  j["tag"] = o.tag();
  j["shown"] = o.activeInHierarchy();
  const eng::Object* root = &o;
  while (root->parent()) root = root->parent();
  // Surviving a load is asked of the topmost ancestor, so a child reports what its root does.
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

// One command: its name, its arguments as `help` shows them, what it does,
// and how. A command answers with its result lines and returns "" for ok or
// the reason it failed. The list is the protocol: `help` prints it, and the
// README shows the same lines (tests/scripts/driver_protocol.sh holds them
// together).
struct Session {
  // Holds references only and is built afresh for each command; it must not outlive the Driver's
  // call.
  eng::Host& host;
  const ShotFn& shot;
  void frames(long n) const {
    for (long i = 0; i < n; ++i) host.engine().frame(kFrameSeconds);
  }
};

struct Command {
  const char* name;
  const char* args;
  const char* does;
  std::string (*run)(const Session& s, const std::string& arg, std::ostream& out);
};

std::string helpText();

// The lambdas capture nothing, which lets them convert to the plain function pointer in Command;
// what they need comes in through Session. A new entry works at once: command() finds it by name
// and help prints it in this order.
const Command kCommands[] = {
    {"help", "", "lists these commands",
     [](const Session&, const std::string&, std::ostream& out) {
       out << helpText();
       return std::string();
     }},
    {"quit", "", "ends the session", [](const Session&, const std::string&, std::ostream&) { return std::string(); }},
    {"scene", "", "the current scene's build index and name",
     [](const Session& s, const std::string&, std::ostream& out) {
       out << s.host.engine().sceneIndex() << " " << s.host.engine().sceneName() << "\n";
       return std::string();
     }},
    {"frames", "N", "runs N frames of 1/60 s",
     [](const Session& s, const std::string& arg, std::ostream&) {
       long n = 0;
       // The upper limit also catches a mistyped count that would keep the session busy for very
       // long. 0 is allowed and runs nothing.
       if (!parse(arg, n) || n < 0 || n > kMaxFrames) return "frames takes a count 0.." + std::to_string(kMaxFrames);
       s.frames(n);
       return std::string();
     }},
    {"wait", "S", "runs the frames of S seconds, rounded up",
     [](const Session& s, const std::string& arg, std::ostream&) {
       double seconds = 0;
       std::istringstream is(arg);
       // Written as !(seconds >= 0) so that a NaN is refused too. The eof test refuses trailing
       // text such as "2s", and the limit is checked before the conversion to long below, so that
       // the result fits.
       if (!(is >> seconds) || !is.eof() || !(seconds >= 0) || seconds * 60 > kMaxFrames)
         return std::string("wait takes seconds, 0 or more");
       // Part of a frame counts as a whole one: 0.51 s is 30.6 frames and runs 31. The small
       // subtraction keeps a product that rounding left a hair above a whole number from costing
       // one frame more.
       s.frames(static_cast<long>(std::ceil(seconds * 60 - 1e-9)));
       return std::string();
     }},
    {"tap", "PATH", "one frame with a tap on the centre of the shown object at PATH",
     [](const Session& s, const std::string& arg, std::ostream&) {
       auto& engine = s.host.engine();
       eng::Object* o = engine.find(arg);
       // The object needs only to exist and be shown; nothing here asks for a button, so a tap on
       // a plain image is accepted as well.
       if (!o || !o->activeInHierarchy()) return "no shown object at \"" + arg + "\"";
       engine.frame(kFrameSeconds, {o->canvasRect().centre(), false});
       return std::string();
     }},
    {"key", "back", "one frame with the back key down",
     [](const Session& s, const std::string& arg, std::ostream&) {
       if (arg != "back") return std::string("the only key is \"back\"");
       auto& engine = s.host.engine();
       // Goes through keyInput(), so the back key gives the same frame input here as in the
       // engine's shared key handling.
       engine.frame(kFrameSeconds, eng::keyInput(engine, eng::GameKey::back()));
       return std::string();
     }},
    {"load", "N", "loads the scene of build index N, then runs one frame",
     [](const Session& s, const std::string& arg, std::ostream&) {
       auto& engine = s.host.engine();
       int n = 0;
       // Build indices start at 0: with 3 scenes, 0 to 2 pass and 3 is refused before anything is
       // requested.
       if (!parse(arg, n) || n < 0 || n >= engine.sceneCount())
         return "load takes a build index 0.." + std::to_string(engine.sceneCount() - 1);
       engine.requestScene(n);
       s.frames(1);
       return std::string();
     }},
    {"dump", "", "one JSON line for each object of the scene",
     [](const Session& s, const std::string&, std::ostream& out) {
       s.host.engine().forEachObject([&](eng::Object& o) { out << jsonLine(describe(o)) << "\n"; });
       return std::string();
     }},
    {"field", "TARGET NAME", "a component's field as JSON; TARGET is a type, or PATH:Type",
     [](const Session& s, const std::string& arg, std::ostream& out) {
       // Cuts at the last space, because an object's path may contain spaces. "Menu/Big
       // button:Button interactable" gives the target "Menu/Big button:Button" and the field
       // "interactable"; the last colon then parts the path from the type.
       auto cut = arg.rfind(' ');
       if (cut == std::string::npos) return std::string("field takes a target and a field name");
       std::string target = arg.substr(0, cut), name = arg.substr(cut + 1);
       std::string path, type = target;
       if (auto colon = target.rfind(':'); colon != std::string::npos) {
         path = target.substr(0, colon);
         type = target.substr(colon + 1);
       }
       auto& engine = s.host.engine();
       eng::Component* found = nullptr;
       if (!path.empty()) {
         if (eng::Object* o = engine.find(path)) found = o->component(type);
       } else {
         // Without a path the first object visited that has the type wins. The walk goes on to the
         // end, so the test on `found` is what keeps a later object from replacing it.
         engine.forEachObject([&](eng::Object& o) {
           if (!found) found = o.component(type);
         });
       }
       if (!found) return "no " + type + " component" + (path.empty() ? "" : " at \"" + path + "\"");
       // The field is looked up through the component's own type information, so only fields
       // registered there can be read.
       const eng::FieldInfo* f = found->type().field(name);
       if (!f) return type + " has no field \"" + name + "\"";
       out << jsonLine(jsonOf(f->get(*found))) << "\n";
       return std::string();
     }},
    {"store", "", "every stored value, as KEY=VALUE",
     [](const Session& s, const std::string&, std::ostream& out) {
       for (std::string_view key : eng::savedKeys()) out << key << "=" << s.host.store().read(key) << "\n";
       return std::string();
     }},
    {"set", "KEY VALUE", "stores the 32-bit integer VALUE under KEY",
     [](const Session& s, const std::string& arg, std::ostream&) {
       auto cut = arg.find(' ');
       int32_t value = 0;
       // Cuts at the first space, so a key cannot contain one, and the rest must be one whole
       // integer: "KEY 5" passes, "KEY 5 6" and "KEY" fail. Nothing is written unless all the
       // tests pass.
       if (cut == std::string::npos || cut == 0 || !parse(std::string_view(arg).substr(cut + 1), value))
         return std::string("set takes a key and a 32-bit integer");
       s.host.store().write(arg.substr(0, cut), value);
       return std::string();
     }},
    {"log", "", "the log's lines since the last log",
     [](const Session& s, const std::string&, std::ostream& out) {
       for (auto& l : s.host.log().take()) out << l << "\n";
       return std::string();
     }},
    {"sound", "", "the listener volume, then each clip played since the last sound",
     [](const Session& s, const std::string&, std::ostream& out) {
       out << "volume " << number(s.host.audio().listenerVolume()) << "\n";
       for (auto& p : s.host.audio().take()) out << "played " << p.clip << " " << number(p.volume) << "\n";
       return std::string();
     }},
    {"platform", "", "each address opened and quit asked for since the last platform",
     [](const Session& s, const std::string&, std::ostream& out) {
       for (auto& r : s.host.platform().take())
         out << (r.kind == eng::Platform::Request::Open ? "opened " + r.address : std::string("quit")) << "\n";
       return std::string();
     }},
    {"camera", "", "the camera's aspect",
     [](const Session& s, const std::string&, std::ostream& out) {
       out << "aspect " << number(s.host.engine().cameraAspect()) << "\n";
       return std::string();
     }},
    {"ads", "", "the kind and state of each advert alive",
     [](const Session& s, const std::string&, std::ostream& out) {
       for (auto& ad : s.host.ads().alive())
         out << eng::ads::kindName(ad->kind()) << " " << eng::ads::stateName(ad->state()) << "\n";
       return std::string();
     }},
    {"ad", "watch|close", "ends the advert on screen, watched to the end or closed, then runs one frame",
     [](const Session& s, const std::string& arg, std::ostream&) {
       // The word is checked before the advert, so a misspelt one is reported as such even with no
       // advert on screen.
       if (arg != "watch" && arg != "close") return std::string("ad takes \"watch\" or \"close\"");
       if (!s.host.ads().showing()) return std::string("no advert on screen");
       s.host.ads().finishShowing(arg == "watch");
       s.frames(1);
       return std::string();
     }},
    {"shot", "FILE", "writes a PNG of the current frame to FILE",
     [](const Session& s, const std::string& arg, std::ostream&) {
       if (arg.empty()) return std::string("shot takes a file name");
       // The reason given when no shot function was set: the || below then stops before the call.
       // Otherwise the function gets `why` along with the file name, and whatever it holds after a
       // failure is the answer.
       std::string why = "this build has no window to draw a shot with";
       if (!s.shot || !s.shot(s.host, arg, why)) return why;
       return std::string();
     }},
};

// One line a command: its name and arguments in a column, then what it does.
std::string helpText() {
  std::string out;
  for (const Command& c : kCommands) {
    std::string usage = c.name;
    if (*c.args) usage += std::string(" ") + c.args;
    // Pads to column 20 but leaves at least two spaces: "wait S" is filled up to 20, while a usage
    // of 25 characters would become 27. Without the max, resize() would cut a long usage short.
    usage.resize(std::max<std::size_t>(usage.size() + 2, 20), ' ');
    out += usage + c.does + "\n";
  }
  return out;
}

}  // namespace

Driver::Driver(eng::Host& host, ShotFn shot) : host_(host), shot_(std::move(shot)) {}

// Returns 0 however the session ends; a script learns of failures from the "error:" lines, not
// from this value.
int Driver::run(std::istream& in, std::ostream& out) {
  std::string line;
  while (std::getline(in, line)) {
    // getline() leaves the '\r' of a Windows line ending, which would otherwise become part of the
    // name or the argument.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!command(line, out)) break;
    // Sends each answer out before waiting for the next line; a program that talks through pipes
    // would otherwise wait for an answer still in the buffer.
    out.flush();
  }
  return 0;
}

// Runs one line and returns whether the session goes on. Spaces before the name and after the
// argument are dropped; those inside the argument stay, since paths and file names may need them.
bool Driver::command(const std::string& line, std::ostream& out) {
  std::string_view rest(line);
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  // A blank line gets no answer at all, not even "ok", so a script that counts answers must not
  // count it.
  if (rest.empty()) return true;
  auto space = rest.find(' ');
  std::string cmd(rest.substr(0, space));
  std::string arg = space == std::string_view::npos ? "" : std::string(rest.substr(space + 1));
  while (!arg.empty() && arg.back() == ' ') arg.pop_back();

  // The name must match exactly, including its case.
  const Command* c = std::find_if(std::begin(kCommands), std::end(kCommands), [&](auto& k) { return cmd == k.name; });
  if (c == std::end(kCommands)) {
    out << "error: unknown command \"" << cmd << "\"\n";
    return true;
  }
  const std::string why = c->run(Session{host_, shot_}, arg, out);
  // This line closes each answer, so a reader can collect lines until it sees "ok" or "error:
  // ...". Lines a command wrote before failing stay in the output ahead of it.
  out << (why.empty() ? std::string("ok") : "error: " + why) << "\n";
  // False only for quit, which cannot fail; a failed command leaves the session open for the next
  // line.
  return why.empty() ? cmd != "quit" : true;
}

}  // namespace driver
