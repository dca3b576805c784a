/*
 * Plays the game like a user who acts at random: next() looks at the screen and chooses an event
 * without touching the game, and play() carries it out in frames. A mood weighs the choices, from
 * how often the right answer is known to how readily the player leaves, and it is drawn again when
 * the scene index changes. For a button tap, collect() gathers what can be seen and rightLetter()
 * reads the answer from the running controller.
 */
#include "soak/Player.h"

#include <cmath>

#include "engine/ads/Ads.h"
#include "engine/core/Object.h"

namespace soak {

namespace {

constexpr double kFrame = 1.0 / 60.0;

// One navigation binding is enough, whatever else the button triggers. The type is matched by its
// registered name, so renaming that component would make its buttons weigh like ordinary ones.
bool leavesScene(const eng::Button& b) {
  for (auto& binding : b.onClick)
    if (binding.target && binding.target->type().name == "MenüKontrol") return true;
  return false;
}

bool isAnswerButton(const eng::Object& o) {
  const std::string& n = o.name();
  return n.size() == 1 && n[0] >= 'A' && n[0] <= 'D';
}

}  // namespace

const char* kindName(Event::Kind kind) {
  switch (kind) {
    case Event::TapButton: return "tap";
    case Event::TapPoint: return "tap-point";
    case Event::Back: return "back";
    case Event::Wait: return "wait";
    case Event::AdWatch: return "ad-watch";
    case Event::AdClose: return "ad-close";
  }
  return "?";
}

Player::Player(eng::Host& host, const SceneMap& map, uint64_t seed) : host_(host), map_(map), rng_(seed) {}

void Player::newMood() {
  eng::Engine& e = host_.engine();
  // Remembered so that next() keeps the mood until the index differs; a restart of the same scene
  // keeps it too.
  moodScene_ = e.sceneIndex();
  if (!map_.find(e, map_.levelGame()) && !map_.find(e, map_.survivalRun())) {
    // Menus and the market: every button is as likely.
    mood_ = {0.25, 1.0, 0.03, 0.0};
  } else if (uniform() < 0.45) {
    // Focused: plays on, rarely leaves, knows almost every answer (and now
    // and then every one, so a survival run reaches its cap).
    mood_ = {uniform() < 0.4 ? 1.0 : 0.85 + 0.15 * uniform(), 0.01, 0.001, 0.0};
  } else {
    // Casual: knows a quarter to three quarters of the answers and leaves more readily.
    mood_ = {0.25 + 0.5 * uniform(), 0.3, 0.03, 0.03};
  }
}

void Player::collect(eng::Object& o, eng::Vec2 origin) {
  // Returning here drops the whole subtree, so buttons on a hidden panel are not offered.
  if (!o.activeSelf()) return;
  const eng::Vec2 at{origin.x + o.rect.x, origin.y + o.rect.y};
  if (const eng::Button* b = o.button()) {
    double w = leavesScene(*b) ? mood_.navWeight : 1.0;
    // Disabled buttons stay in the draw at a lower weight, so taps on them are tried as well.
    if (!b->interactable) w *= 0.3;
    shown_.push_back(&o);
    weights_.push_back(w);
    if (isAnswerButton(o)) answers_.push_back(&o);
  }
  for (auto& c : o.children()) collect(*c, at);
}

std::string Player::rightLetter() {
  eng::Engine& e = host_.engine();
  const Controller* which = &map_.levelGame();
  eng::Component* c = map_.find(e, *which);
  // Moves which along with the lookup, so the handles used below belong to the controller that was
  // found.
  if (!c) c = map_.find(e, *(which = &map_.survivalRun()));
  if (!c || !which->dogruCevaplar) return {};
  const int dil = host_.store().read("dil");
  auto& answers = answersByLanguage_[dil];
  // Copied once per language and shared by both controllers, which holds only while they use the
  // same answers for a language.
  if (answers.empty()) {
    answers = Controller::list<std::string>(*c, which->dogruCevaplar);
  }
  const int k = Controller::integer(*c, which->kacinciSoru);
  // An index outside the list gives an empty string, which matches no answer button.
  return k >= 0 && k < static_cast<int>(answers.size()) ? answers[k] : std::string();
}

Event Player::next() {
  eng::Engine& e = host_.engine();
  if (e.sceneIndex() != moodScene_) newMood();
  Event ev;
  if (host_.ads().showing()) {
    const double r = uniform();
    if (r < 0.45) return ev.kind = Event::AdWatch, ev;
    if (r < 0.8) return ev.kind = Event::AdClose, ev;
    // Otherwise play on under the advert: nothing may happen.
  }
  const double r = uniform();
  // One draw is cut into bands: with back at 0.03, 3% are the back key, 5% a random point, 32% a
  // wait and 60% a button.
  if (r < mood_.back) return ev.kind = Event::Back, ev;
  if (r < mood_.back + 0.05) {
    ev.kind = Event::TapPoint;
    ev.point = {static_cast<float>(uniform() * eng::kCanvasWidth), static_cast<float>(uniform() * eng::kCanvasHeight)};
    return ev;
  }
  if (r < 0.4) {
    ev.kind = Event::Wait;
    const double w = uniform();
    double seconds;
    if (w < mood_.longWait) seconds = 20 + 60 * uniform();  // long enough to run a survival clock out
    else if (w < 0.45) seconds = kFrame;
    else if (w < 0.75) seconds = 0.5 + 0.05 * uniform();    // the pause after an answer
    else seconds = 2.5 * uniform();
    // Frames of several lengths; some longer than the engine's clamp, as a
    // stalled device delivers them.
    const double s = uniform();
    ev.step = s < 0.3 ? kFrame : s < 0.6 ? 0.05 : s < 0.9 ? 1.0 / 3.0 : 0.5 + uniform();
    if (seconds <= kFrame) ev.step = kFrame;
    // Steps count at most 1/3 s, as the engine clamps them: 2 s in steps of 1.2 s takes 6 frames,
    // not 2. The small subtraction keeps a quotient such as 6.0000000001 from becoming 7.
    ev.frames = std::max(1, static_cast<int>(std::ceil(seconds / std::min(ev.step, 1.0 / 3.0) - 1e-9)));
    return ev;
  }
  shown_.clear();
  weights_.clear();
  answers_.clear();
  for (auto& root : e.roots()) collect(*root, {0, 0});
  if (shown_.empty()) return ev;  // a wait of one frame
  ev.kind = Event::TapButton;
  if (!answers_.empty() && uniform() < mood_.skill) {
    const std::string right = rightLetter();
    for (eng::Object* a : answers_)
      if (a->name() == right) ev.button = a;
  }
  // Also reached when the right letter has no visible button.
  if (!ev.button) {
    double total = 0;
    for (double w : weights_) total += w;
    // Walks the weights until the pick falls inside one: with 1, 0.3 and 1, a pick of 1.2 leaves
    // 0.2 and takes the second. The bound keeps rounding from running past the last button.
    double pick = uniform() * total;
    std::size_t i = 0;
    while (i + 1 < shown_.size() && pick >= weights_[i]) pick -= weights_[i++];
    ev.button = shown_[i];
  }
  const eng::Rect rect = ev.button->canvasRect();
  // Mostly the centre, as a finger aims; now and then anywhere on the button,
  // where another button drawn on top may take the tap.
  if (uniform() < 0.8) ev.point = rect.centre();
  else ev.point = {rect.x + static_cast<float>(uniform()) * rect.w, rect.y + static_cast<float>(uniform()) * rect.h};
  return ev;
}

void Player::play(const Event& ev) {
  eng::Engine& e = host_.engine();
  switch (ev.kind) {
    // Only the point is sent, so the engine decides which button gets the tap.
    case Event::TapButton:
    case Event::TapPoint:
      e.frame(kFrame, {ev.point, false});
      break;
    case Event::Back:
      e.frame(kFrame, {std::nullopt, true});
      break;
    case Event::Wait:
      for (int i = 0; i < ev.frames; ++i) e.frame(ev.step);
      break;
    case Event::AdWatch:
    case Event::AdClose:
      // Needs an advert on screen, which next() checks before choosing these events.
      host_.ads().finishShowing(ev.kind == Event::AdWatch);
      e.frame(kFrame);
      break;
  }
}

std::string Player::describe(const Event& ev) const {
  std::string out = kindName(ev.kind);
  if (ev.kind == Event::TapButton && ev.button) out += " " + ev.button->path();
  if (ev.kind == Event::TapButton || ev.kind == Event::TapPoint)
    out += " (" + std::to_string(static_cast<int>(ev.point.x)) + "," + std::to_string(static_cast<int>(ev.point.y)) + ")";
  if (ev.kind == Event::Wait) out += " " + std::to_string(ev.frames) + " x " + std::to_string(ev.step) + " s";
  return out;
}

}  // namespace soak
