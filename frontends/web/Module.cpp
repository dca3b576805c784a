#include "frontends/web/Module.h"

#include <algorithm>
#include <array>
#include <utility>
#include <sstream>

#include "engine/ads/AdvertWords.h"
#include "engine/ui/FrontWords.h"
#include "engine/ui/Keyframes.h"
#include "engine/ui/Keys.h"
#include "engine/ui/Layout.h"
#include "engine/ui/SaveNotice.h"
#include "frontends/driver/JsonText.h"

namespace web {

using driver::rounded;

// Sound for the page: what started and what stopped since the page last
// looked; the page plays it with its own audio.
class Module::Sounds final : public eng::AudioBackend {
 public:
  struct Started {
    int voice;
    std::string clip;
    float volume;
    bool loop;
  };
  int play(const std::string& clip, float volume, bool loop) override {
    const int voice = next_++;
    if (started_.size() < kLimit) started_.push_back({voice, clip, volume, loop});
    return voice;
  }
  void stop(int voice) override {
    // A voice the page has not heard of yet is simply not started.
    auto it = std::find_if(started_.begin(), started_.end(), [&](const Started& s) { return s.voice == voice; });
    if (it != started_.end()) started_.erase(it);
    else if (stopped_.size() < kLimit) stopped_.push_back(voice);
  }
  void setListenerVolume(float) override {}  // the page reads it with every look

  std::vector<Started> takeStarted() { return std::exchange(started_, {}); }
  std::vector<int> takeStopped() { return std::exchange(stopped_, {}); }

 private:
  // A host that never looks (node) must not make these grow without bound.
  static constexpr std::size_t kLimit = 1000;
  int next_ = 1;
  std::vector<Started> started_;
  std::vector<int> stopped_;
};

// Addresses to open go to the page, which opens them; the request is
// recorded for the driver's `platform` command as everywhere.
class Module::PagePlatform final : public eng::Platform {
 public:
  std::vector<std::string> takeOpened() { return std::exchange(opened_, {}); }

 protected:
  void doOpen(const std::string& address) override {
    if (opened_.size() < 100) opened_.push_back(address);
  }

 private:
  std::vector<std::string> opened_;
};

Module::Module(std::vector<eng::SceneText> scenes, StoreHost store)
    : scenes_(std::move(scenes)), store_(std::move(store)) {}

Module::~Module() = default;

void Module::hostLog(std::string line) {
  if (host_) host_->log().line(line);
  else if (earlyLog_.size() < 100) earlyLog_.push_back(std::move(line));
}

bool Module::start(const StartOptions& options, std::string& error) {
  if (host_) {
    error = "already started";
    return false;
  }
  eng::HostOptions o;
  o.scenes = scenes_;
  o.seed = options.seed;
  o.adsFill = options.adsFill;
  o.logToStderr = options.logToStderr;
  auto platform = std::make_unique<PagePlatform>();
  PagePlatform* page = platform.get();
  o.platform = std::move(platform);
  o.adsDelivery = eng::ads::Delivery::FramePump;  // one thread here: the reward waits for the frame's pump
  o.store = [this](const std::string&, eng::Log& log) -> std::unique_ptr<eng::Store> {
    // The host's own news (a store file moved aside) comes before the store's.
    for (auto& line : earlyLog_) log.line(line);
    earlyLog_.clear();
    return std::make_unique<WebStore>(store_, log);
  };
  auto host = eng::Host::create(std::move(o), error);
  if (!host) return false;
  auto sounds = std::make_unique<Sounds>();
  sounds_ = sounds.get();
  host->audio().setBackend(std::move(sounds));
  platform_ = page;
  host_ = std::move(host);
  host_->engine().start();
  driver_ = std::make_unique<driver::Driver>(*host_);
  return true;
}

Module::CommandResult Module::command(std::string_view line, std::string& out) {
  if (!host_) {
    out = "error: the game has not started\n";
    return Error;
  }
  std::ostringstream text;
  const bool more = driver_->command(std::string(line), text);
  out = text.str();
  if (!more) return Quit;
  // The status line is the last one.
  const std::size_t last = out.rfind('\n', out.size() >= 2 ? out.size() - 2 : 0);
  const std::string_view status = std::string_view(out).substr(last == std::string::npos ? 0 : last + 1);
  return status.starts_with("error:") ? Error : Ok;
}

bool Module::frame(std::optional<eng::Vec2> tap, bool back) {
  eng::Engine& engine = host_->engine();
  eng::ads::Sdk& sdk = host_->ads();
  const double dt = driver::kFrameSeconds;
  bool took = false;
  if (advert_.run(sdk, dt)) {
    // The advert covers the screen: the frame's input is its own.
    if (tap) advert_.tap(sdk, *tap), took = true;
    if (back) advert_.back(sdk);
    engine.frame(dt);
  } else {
    took = tap && engine.buttonAt(*tap) != nullptr;
    engine.frame(dt, {tap, back});
  }
  return took;
}

int Module::frames(int n) {
  if (!host_ || paused_ || n <= 0) return 0;
  n = std::min(n, kMaxFrames);
  for (int i = 0; i < n; ++i) frame(std::nullopt, false);
  return n;
}

bool Module::tap(eng::Vec2 point) {
  if (!host_ || paused_) return false;
  return frame(point, false);
}

bool Module::tapPath(std::string_view path) {
  if (!host_ || paused_) return false;
  eng::Object* o = host_->engine().find(path);
  if (!o || !o->activeInHierarchy()) return false;
  frame(o->canvasRect().centre(), false);
  return true;
}

bool Module::back() {
  if (!host_ || paused_) return false;
  frame(std::nullopt, true);
  return true;
}

bool Module::key(char32_t key) {
  const eng::GameKey k = eng::gameKey(key);
  if (k.kind == eng::GameKey::None) return false;
  if (!host_ || paused_) return true;
  if (k.kind == eng::GameKey::Back) {
    frame(std::nullopt, true);
    return true;
  }
  // Under an advert an answer key reaches nothing (the advert takes only
  // its close button and the back key), and where no answer of that letter
  // shows, no frame runs.
  if (advert_.view(host_->ads())) return true;
  const eng::FrameInput in = eng::keyInput(host_->engine(), k);
  if (in.tap) frame(in.tap, false);
  return true;
}

std::string Module::pageWords(std::string_view tag) {
  const eng::FrontWords& w = eng::frontWords(eng::languageOfTag(tag).value_or(eng::Language::English));
  std::string text;
  driver::JsonText j(text);
  j.open().key("goodbye").value(w.goodbye).key("openElsewhere").value(w.openElsewhere);
  j.key("playAgain").value(w.playAgain).key("playHere").value(w.playHere);
  j.key("takenElsewhere").value(w.takenElsewhere).key("turnUpright").value(w.turnUpright).close();
  return text;
}

std::string Module::advertPicture() {
  std::string text;
  driver::JsonText j(text);
  const auto rect = [&](const eng::Rect& r) { j.list(std::array{r.x, r.y, r.w, r.h}, [&](float f) { j.value(f); }); };
  j.open().key("cards").list(eng::ads::kAdvertCards, [&](const auto& card) {
    j.open().key("rank").value(card.rank).key("red").value(card.red).key("suit").value(card.suit).close();
  });
  j.key("corner");
  rect(eng::ads::kAdvertCardCorner);
  j.key("middle");
  rect(eng::ads::kAdvertCardMiddle);
  j.key("parts").list(eng::ads::kAdvertPicture, [&](const auto& piece) {
    j.open().key("part").value(piece.name).key("rect");
    rect(piece.rect);
    j.close();
  });
  j.close();
  return text;
}

double Module::wake() const {
  if (!host_) return eng::Component::kForever;
  // The motions the page plays itself change nothing it has to be told.
  return host_->engine().idleFor([](const eng::Component& c) {
    const auto* k = dynamic_cast<const eng::Keyframes*>(&c);
    return k && pageMotion(k->object()) == k;
  });
}

std::string Module::changes() {
  if (!host_) return "{}";
  eng::Engine& engine = host_->engine();
  const eng::Language language = host_->language().speaking();
  TreeChanges::Diff diff = tree_.next(engine, language);
  // The ring looks at every button; it can only move when one came, went or
  // changed (a rect, a label, being interactable) or a scene was loaded.
  if (diff.buttons || engine.sceneLoads() != focusLoads_) {
    focus_.update(engine);
    focusLoads_ = engine.sceneLoads();
  }
  // The members in the order of a dumped nlohmann::json object (sorted by
  // key), as the page has always read them.
  std::string text;
  text.reserve(320 + diff.nodes.size());
  driver::JsonText j(text);
  j.open().key("ad");
  const auto advert = advert_.view(host_->ads());
  if (const auto& v = advert) {
    const eng::ads::AdvertWords& w = eng::ads::advertWords(language);
    const eng::Rect& c = eng::ads::HouseAdvert::kCloseButton;
    j.open().key("closable").value(v->closable);
    j.key("close").list(std::array{c.x, c.y, c.w, c.h}, [&](float f) { j.value(f); });
    j.key("elapsed").value(rounded(v->elapsed));
    j.key("kind").value(eng::ads::kindName(v->kind)).key("progress").value(rounded(v->progress));
    j.key("remaining").value(rounded(v->remaining)).key("seconds").value(v->secondsLeft());
    j.key("words").open().key("close").value(w.close).key("closeMark").value(eng::ads::kAdvertClose);
    j.key("earned").value(w.earned).key("play").value(w.play).key("rewardIn").value(w.rewardIn);
    j.key("tag").value(w.tag).key("tagline").value(w.tagline).key("title").value(eng::ads::kAdvertTitle);
    j.key("unit").value(w.unit).close().close();
  } else {
    j.null();
  }
  j.key("aspect").value(rounded(engine.cameraAspect()));
  j.key("focus").value(focus_.focusedPath());
  j.key("full").value(diff.full);
  j.key("lang").value(eng::languageTag(language));
  j.key("notice").value(eng::saveNotice(host_->store(), language));
  std::vector<std::string> opened = platform_->takeOpened();
  std::vector<Sounds::Started> started = sounds_->takeStarted();
  std::vector<int> stopped = sounds_->takeStopped();
  const bool quit = host_->platform().quitRequested();
  j.key("opened").list(opened, [&](const std::string& a) { j.value(a); });
  j.key("quit").value(quit);
  j.key("removed").list(diff.removed, [&](const std::string& p) { j.value(p); });
  const std::vector<std::string> say = announcer_.update(engine);
  j.key("say").list(say, [&](const std::string& t) { j.value(t); });
  j.key("scene").value(engine.sceneIndex());
  j.key("sceneName").value(engine.sceneName());
  j.key("sounds").list(started, [&](const Sounds::Started& s) {
    j.open().key("clip").value(s.clip).key("loop").value(s.loop).key("voice").value(s.voice);
    j.key("volume").value(rounded(s.volume)).close();
  });
  j.key("stopped").list(stopped, [&](int v) { j.value(v); });
  j.key("volume").value(rounded(host_->audio().listenerVolume()));
  // The nodes are written as text already (TreeChanges): the last member.
  j.key("nodes").json(diff.nodes).close();
  // A quiet list (nothing shown changed, nothing to play, open or close, no
  // advert) that says what the last one said is nothing new: most frames of
  // a question left alone are such, and the page then has nothing to read.
  const bool quiet = !diff.full && diff.removed.empty() && diff.nodes == "[]" && !advert && opened.empty() &&
                     started.empty() && stopped.empty() && !quit && say.empty();
  if (!quiet) {
    lastQuiet_.clear();
    return text;
  }
  if (text == lastQuiet_) return {};
  lastQuiet_ = text;
  return text;
}

}  // namespace web
