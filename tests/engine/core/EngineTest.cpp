// The engine's contract, stepped frame by frame over small inline scenes.

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "engine/core/TypeInfo.h"
#include "tests/support/Snippet.h"

namespace {

// Writes every moment it sees to the log, so a test can read their order.
class Probe : public eng::Component {
 public:
  // These strings are what scene text and delayed calls use to reach the members, so renaming one
  // breaks the scenes below. Hit, HitInt and HitText cover a button action with no argument, an
  // integer and a text. Ping is bound as a method because invoke() looks it up by name.
  static void describe(eng::Bind<Probe>& b) {
    b.field("label", &Probe::label)
        .field("requestOnFrame", &Probe::requestOnFrame)
        .action("Hit", &Probe::Hit)
        .action("HitInt", &Probe::HitInt)
        .action("HitText", &Probe::HitText)
        .action("Later", &Probe::Later)
        .action("Vanish", &Probe::Vanish)
        .action("Stay", &Probe::Stay)
        .action("Go", &Probe::Go)
        .method("Ping", &Probe::Ping);
  }
  void created() override { say("created"); }
  void sceneStart() override { say("start"); }
  void frame() override {
    say("frame");
    // Any index from 0 up asks for that scene. The index is logged right after the request to show
    // whether the change is immediate, and the field is then set back to -1 so that this component
    // asks only once.
    if (requestOnFrame >= 0) {
      engine().requestScene(requestOnFrame);
      say("scene " + std::to_string(engine().sceneIndex()));
      requestOnFrame = -1;
    }
  }
  void tapped() override { say("tapped"); }

  std::string label;
  int32_t requestOnFrame = -1;

 private:
  void say(const std::string& what) { engine().log().line(label + " " + what); }
  void Hit() { say("hit"); }
  void HitInt(int v) { say("hit " + std::to_string(v)); }
  void HitText(const std::string& v) { say("hit " + v); }
  void Later() { invoke("Ping", 0.5); }
  void Ping() { say("ping"); }
  void Vanish() {
    // The tag search runs in the same call as destroy(), so the logged number tells whether an
    // object that is on its way out still counts.
    engine().destroy(object());
    say("tagged " + std::to_string(engine().findByTag("T").size()));
  }
  void Stay() { engine().keepAcrossLoads(object()); }
  void Go() { engine().requestScene(1); }
};
ENG_COMPONENT(Probe, "Probe")

// Shows or hides its target in every frame.
class Toggle : public eng::Component {
 public:
  static void describe(eng::Bind<Toggle>& b) { b.field("target", &Toggle::target).field("show", &Toggle::show); }
  // There is no null check, so a scene that uses this component has to name an existing object as
  // its target.
  void frame() override { target->setActive(show); }
  eng::Object* target = nullptr;
  bool show = false;
};
ENG_COMPONENT(Toggle, "Toggle")

std::vector<std::string> lines(SnippetGame& g) { return g.log.take(); }

// Compares whole lines, so "under hit" does not match "under hit 1"; tests that tell the Probe
// actions apart depend on this.
bool has(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}

const char* kTwoProbes = R"({"name": "A", "objects": [
  {"name": "P1", "tag": "T", "components": [{"type": "Probe", "label": "p1"}]},
  {"name": "P2", "tag": "T", "components": [{"type": "Probe", "label": "p2"}]}]})";

const char* kOther = R"({"name": "B", "objects": [
  {"name": "Q", "tag": "T", "components": [{"type": "Probe", "label": "q"}]}]})";

TEST(Engine, MomentsRunCreatedThenSceneStartThenFrames) {
  // Both objects log "created" before either logs "start", so a component may rely on the others
  // existing when its sceneStart() runs.
  SnippetGame g({kTwoProbes});
  g.engine->start();
  EXPECT_EQ(lines(g), (std::vector<std::string>{"p1 created", "p2 created", "p1 start", "p2 start"}));
  g.frames(1);
  EXPECT_EQ(lines(g), (std::vector<std::string>{"p1 frame", "p2 frame"}));
}

TEST(Engine, FrameStepsFindTheTreeAsEarlierStepsOfTheFrameLeftIt) {
  // First hides Later before its turn comes, which silences Later and also its child. Deep's turn
  // passes while Hidden is still hidden, and only then does Last show it. The first frame is
  // therefore silent, and the second steps Deep alone.
  SnippetGame g({R"({"name": "A", "objects": [
      {"name": "First", "components": [{"type": "Toggle", "target": "Later", "show": false}]},
      {"name": "Later", "components": [{"type": "Probe", "label": "later"}],
       "children": [{"name": "Child", "components": [{"type": "Probe", "label": "child"}]}]},
      {"name": "Hidden", "shown": false,
       "children": [{"name": "Deep", "components": [{"type": "Probe", "label": "deep"}]}]},
      {"name": "Last", "components": [{"type": "Toggle", "target": "Hidden", "show": true}]}]})"});
  g.engine->start();
  lines(g);
  // Hidden by an earlier step: not stepped; shown only after it was passed:
  // stepped from the next frame on.
  g.frames(1);
  EXPECT_TRUE(lines(g).empty());
  g.frames(1);
  EXPECT_EQ(lines(g), (std::vector<std::string>{"deep frame"}));
}

// Whether an object is shown is found once and kept until some object is
// shown or hidden: a change anywhere above a stepping component, made
// between frames, is seen at the next frame, and so is one undone.
TEST(Engine, FrameStepsFollowParentsShownOrHiddenBetweenFrames) {
  SnippetGame g({R"({"name": "A", "objects": [
      {"name": "Root", "children": [{"name": "Mid", "children": [
        {"name": "Leaf", "components": [{"type": "Probe", "label": "leaf"}]}]}]},
      {"name": "Other"}]})"});
  g.engine->start();
  struct Case {
    const char* path;  // the object shown or hidden before the frame (nullptr: none)
    bool shown;
    bool stepped;
  };
  // The leaf steps only while it and both of its parents are shown. After "Root/Mid" and then
  // "Root" are hidden, showing "Root/Mid" alone is not enough; the leaf steps again once "Root" is
  // shown too. Hiding "Other" changes nothing for it, and hiding "Root/Mid" twice still takes just
  // one show to undo.
  const Case cases[] = {
      {nullptr, true, true},           {nullptr, true, true},        {"Root", false, false},
      {nullptr, true, false},          {"Root", true, true},         {"Other", false, true},
      {"Root/Mid", false, false},      {"Root/Mid", false, false},   {"Root", false, false},
      {"Root/Mid", true, false},       {"Root", true, true},         {"Root/Mid/Leaf", false, false},
      {"Root/Mid/Leaf", true, true},
  };

  lines(g);
  int n = 0;
  for (const Case& c : cases) {
    if (c.path) {
      // The lookup must also find objects that are hidden or lie under a hidden parent, since
      // several rows show them again by path.
      eng::Object* o = g.engine->find(c.path);
      ASSERT_NE(o, nullptr) << c.path;
      o->setActive(c.shown);
    }
    g.frames(1);
    EXPECT_EQ(has(lines(g), "leaf frame"), c.stepped) << "frame " << ++n;
  }
}

TEST(Engine, SceneRequestTakesEffectAfterTheFrame) {
  SnippetGame g({R"({"name": "A", "objects": [
      {"name": "P", "components": [{"type": "Probe", "label": "p", "requestOnFrame": 1}]}]})",
                 kOther});
  // start() makes scene 0, whose component is authored to ask for scene 1 in its first frame.
  g.engine->start();
  lines(g);
  g.frames(1);
  auto l = lines(g);
  // During the frame the old scene still reads as current; the new one is
  // made at its end, with its moments.
  EXPECT_EQ(l, (std::vector<std::string>{"p frame", "p scene 0", "q created", "q start"}));
  EXPECT_EQ(g.engine->sceneIndex(), 1);
  EXPECT_EQ(g.engine->sceneName(), "B");
}

TEST(Engine, RequestingTheCurrentSceneStartsItAfresh) {
  SnippetGame g({R"({"name": "A", "objects": [
      {"name": "P", "components": [{"type": "Probe", "label": "p", "requestOnFrame": 0}]}]})"});
  g.engine->start();
  lines(g);
  g.frames(1);  // the old component cleared its field when it asked
  EXPECT_TRUE(has(lines(g), "p created"));
  EXPECT_EQ(g.engine->find("P")->component<Probe>()->requestOnFrame, 0);  // a new component, as authored
}

TEST(Engine, DelayedCallRunsOnceAtItsFrameAndNeverAfterItsSceneWasLeft) {
  const char* scene = R"({"name": "A", "objects": [
      {"name": "B", "rect": [0, 0, 100, 100], "button": {"onClick": [
         {"target": "B", "component": "Probe", "method": "Later"}]},
       "components": [{"type": "Probe", "label": "b"}]},
      {"name": "Go", "rect": [200, 0, 100, 100], "button": {"onClick": [
         {"target": "B", "component": "Probe", "method": "Go"}]}}]})";
  {
    SnippetGame g({scene, kOther});
    g.engine->start();
    g.tapAt(50, 50);  // frame 1 schedules for 0.5 s later: 30 frames on
    lines(g);
    // The tap was frame 1 and the call is due 30 frames later, in frame 31. These 29 frames end at
    // frame 30, one short of it.
    g.frames(29);
    EXPECT_FALSE(has(lines(g), "b ping"));
    g.frames(1);
    EXPECT_TRUE(has(lines(g), "b ping"));
    // Each lines() call empties the log, so the check after this looks at these 60 frames alone
    // and would catch a call that repeats.
    g.frames(60);
    EXPECT_FALSE(has(lines(g), "b ping"));
  }
  {
    SnippetGame g({scene, kOther});
    g.engine->start();
    g.tapAt(50, 50);
    // The Go button invokes the action on B's Probe, so the component that asks for the new scene
    // is the very one with the call pending.
    g.tapAt(250, 50);  // leaves the scene before the call is due
    g.frames(60);
    EXPECT_FALSE(has(lines(g), "b ping"));
    // An empty queue shows that the call was discarded with its scene, and not merely kept back
    // from running.
    EXPECT_EQ(g.engine->pendingCalls(), 0u);
  }
}

TEST(EngineDeathTest, DelayedCallOfAnUnknownMethodStopsTheGame) {
  SnippetGame g({kTwoProbes});
  g.engine->start();
  auto* p = g.engine->find("P1")->components()[0].get();
  // The statement runs in a child process, which has to end with an error and print text matching
  // this pattern. The engine in this process is left as it was.
  EXPECT_DEATH(g.engine->invoke(*p, "Nope", 1.0), "no delayed-call method \"Nope\"");
}

TEST(Engine, DestructionWaitsForTheEndOfTheFrameAndTagSearchCountsUntilThen) {
  SnippetGame g({R"({"name": "A", "objects": [
      {"name": "V", "tag": "T", "rect": [0, 0, 100, 100],
       "button": {"onClick": [{"target": "V", "component": "Probe", "method": "Vanish"}]},
       "components": [{"type": "Probe", "label": "v"}]},
      {"name": "W", "tag": "T", "components": [{"type": "Probe", "label": "w"}]}]})"});
  g.engine->start();
  // The tap's own frame runs Vanish and then carries out the destruction, so the log holds the
  // count taken during the frame while the lookups below see the tree after it: 2 tagged objects,
  // then 1.
  g.tapAt(50, 50);
  auto l = lines(g);
  EXPECT_TRUE(has(l, "v tagged 2"));  // still counted in the frame it asked to go
  EXPECT_EQ(g.engine->find("V"), nullptr);
  EXPECT_EQ(g.engine->findByTag("T").size(), 1u);
}

TEST(Engine, KeptObjectsOutliveLoadsAndOthersGo) {
  SnippetGame g({R"({"name": "A", "objects": [
      {"name": "Keep", "rect": [0, 0, 100, 100], "tag": "T",
       "button": {"onClick": [{"target": "Keep", "component": "Probe", "method": "Stay"}]},
       "components": [{"type": "Probe", "label": "k"}],
       "children": [{"name": "Child"}]},
      {"name": "Go", "rect": [200, 0, 100, 100], "button": {"onClick": [
         {"target": "Keep", "component": "Probe", "method": "Go"}]}}]})",
                 kOther});
  g.engine->start();
  // The first tap marks the object as kept and the second asks for the other scene. In the
  // opposite order the object would be gone before it could ask to stay.
  g.tapAt(50, 50);
  g.tapAt(250, 50);
  ASSERT_EQ(g.engine->sceneIndex(), 1);
  // Only the parent asked to be kept; its child comes along with it.
  EXPECT_NE(g.engine->find("Keep/Child"), nullptr);
  EXPECT_EQ(g.engine->find("Go"), nullptr);
  EXPECT_EQ(g.engine->findByTag("T").size(), 2u);  // the kept object and the new scene's
  lines(g);
  g.frames(1);
  auto l = lines(g);
  EXPECT_TRUE(has(l, "k frame"));
  EXPECT_FALSE(has(l, "k start"));  // a kept object does not start again
}

TEST(Engine, TapGoesToTheTopmostShownButtonAndANonInteractableOneSwallowsIt) {
  // All three rects contain the point (150, 150). Over comes after Under and so lies on top of it,
  // while Hidden covers the whole area and comes last, so it would take both taps if hidden
  // objects counted.
  SnippetGame g({R"({"name": "A", "objects": [
      {"name": "Under", "rect": [0, 0, 500, 500],
       "button": {"onClick": [{"target": "Under", "component": "Probe", "method": "HitInt", "arg": 1}]},
       "components": [{"type": "Probe", "label": "under"}]},
      {"name": "Over", "rect": [100, 100, 100, 100],
       "button": {"interactable": false, "onClick": [{"target": "Under", "component": "Probe", "method": "HitText", "arg": "x"}]},
       "components": [{"type": "Probe", "label": "over"}]},
      {"name": "Hidden", "shown": false, "rect": [0, 0, 1080, 1920],
       "button": {"onClick": [{"target": "Under", "component": "Probe", "method": "Hit"}]}}]})"});
  g.engine->start();
  lines(g);
  g.tapAt(150, 150);  // on the non-interactable button over the other one
  auto l = lines(g);
  // This would be Over's own action, which being non-interactable must prevent; the next check
  // would catch the tap falling through to Under.
  EXPECT_FALSE(has(l, "under hit x"));
  EXPECT_FALSE(has(l, "under hit 1"));
  EXPECT_FALSE(has(l, "over tapped"));
  g.tapAt(400, 400);  // only the lower button is there; the hidden one is not
  l = lines(g);
  EXPECT_TRUE(has(l, "under hit 1"));
  EXPECT_TRUE(has(l, "under tapped"));
  // The plain "hit" comes only from the hidden button's action, so finding it would mean that
  // button had taken the tap.
  EXPECT_FALSE(has(l, "under hit"));
}

TEST(Engine, FrameTimeIsClampedAndStandsStillUnderAnAdvert) {
  SnippetGame g({kTwoProbes});
  g.engine->start();
  // Five seconds in one frame is far above the limit, so delta() must report the limit and not the
  // time passed in.
  g.engine->frame(5.0);
  EXPECT_DOUBLE_EQ(g.engine->delta(), eng::kMaxFrameSeconds);
  auto ad = g.ads.createInterstitial("unit");
  ad->load(eng::ads::AdRequest::Builder().build());
  // The test never advances the advert clock itself, so these frames have to do it for the load to
  // end.
  g.frames(60);
  ASSERT_TRUE(ad->isLoaded());
  ad->show();
  double t = g.engine->time();
  lines(g);
  g.frames(10);
  // Compared exactly and not within a tolerance: time has to stand still under an advert, not just
  // run slowly.
  EXPECT_EQ(g.engine->time(), t);
  EXPECT_TRUE(lines(g).empty());  // no frame steps under the advert
  g.ads.finishShowing(false);
  g.frames(1);
  EXPECT_GT(g.engine->time(), t);
}

TEST(Engine, WorkPostedFromAnotherThreadRunsOnTheMainThreadInTheFrame) {
  SnippetGame g({kTwoProbes});
  g.engine->start();
  std::thread::id ranOn;
  std::thread other([&] { g.engine->mainThread().post([&] { ranOn = std::this_thread::get_id(); }); });
  // Joining first makes sure the work has been posted and rules out a race on ranOn. A default
  // thread id afterwards means that posting alone ran nothing.
  other.join();
  EXPECT_EQ(ranOn, std::thread::id());
  g.frames(1);
  EXPECT_EQ(ranOn, std::this_thread::get_id());
}

}  // namespace
