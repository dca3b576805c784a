#pragma once
// The game as the WebAssembly module runs it for its host (a page or node):
// one Host, the native driver for driver commands, the advert countdown for
// the page's taps, and what changed for the page to draw. Exports.cpp is the
// thin C face over this; the rules live here, so they are tested natively too.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Host.h"
#include "engine/core/Types.h"
#include "frontends/driver/Driver.h"
#include "engine/ads/HouseAdvert.h"
#include "frontends/web/Changes.h"
#include "frontends/web/WebStore.h"
#include "engine/ui/Announce.h"
#include "engine/ui/Focus.h"

namespace web {

struct StartOptions {
  std::optional<uint64_t> seed;  // none: from the system
  bool adsFill = true;
  bool logToStderr = true;  // the module's log goes to fd 2, the host's console
};

class Module {
 public:
  // Scene files to check and play (the built-in ones, in the module), and the
  // host's store.
  Module(std::vector<eng::SceneText> scenes, StoreHost store);
  ~Module();

  // Makes the game and runs scene 0's moments. False with the one-line
  // message in `error` when the start failed (a broken scene) or was done.
  bool start(const StartOptions& options, std::string& error);
  bool started() const { return host_ != nullptr; }
  void hostLog(std::string line);  // before the start: logged first at start

  enum CommandResult { Ok = 0, Error = 1, Quit = 2 };
  CommandResult command(std::string_view line, std::string& out);  // one driver line

  int frames(int n);                   // frames of 1/60 s run (none while paused)
  bool tap(eng::Vec2 point);           // true if a button or the advert took it
  bool tapPath(std::string_view path); // false: no shown object there (no frame runs)
  bool back();                         // true if the frame ran
  // A key by the rule every front end shares (engine/ui/Keys.h): Escape is
  // the back key, A-D and 1-4 tap the shown answer of that letter. False when
  // the key means nothing to the game; true otherwise, whether or not a
  // frame ran (none while paused, none for an answer that is not shown or
  // under an advert).
  bool key(char32_t key);
  void pause(bool paused) { paused_ = paused; }
  std::string changes();               // the JSON text described in Exports.h; "" when nothing is new
  double wake() const;                 // trivia_wake: game seconds the page may sleep
  static std::string pageWords(std::string_view tag);  // trivia_words's JSON text, in the language of `tag`
  static std::string advertPicture();                  // trivia_advert_picture's JSON text

  eng::Host* host() { return host_.get(); }

  static constexpr int kMaxFrames = 100000;

 private:
  class Sounds;
  class PagePlatform;
  // One frame of the page's play: the advert on screen takes the input first.
  bool frame(std::optional<eng::Vec2> tap, bool back);

  std::vector<eng::SceneText> scenes_;
  StoreHost store_;
  std::vector<std::string> earlyLog_;
  std::unique_ptr<eng::Host> host_;
  std::unique_ptr<driver::Driver> driver_;
  eng::ads::HouseAdvert advert_;
  TreeChanges tree_;
  eng::FocusRing focus_;  // the keyboard focus, by the rule every front end shares
  uint64_t focusLoads_ = 0;  // the scene loads as of the ring's last update
  eng::Announcer announcer_;  // what the page's live region says, as the scenes mark it
  Sounds* sounds_ = nullptr;        // owned by the host's audio
  PagePlatform* platform_ = nullptr;  // owned by the host
  bool paused_ = false;
  std::string lastQuiet_;  // the last list, when it was quiet
};

}  // namespace web
