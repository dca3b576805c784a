// Authored keyframe animation, stepped frame by frame over inline scenes.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/ui/Keyframes.h"
#include "tests/support/Snippet.h"

namespace {

std::string scene(const std::string& keyframes) {
  return R"({"name": "A", "objects": [
    {"name": "Emblem", "rect": [100, 100, 200, 100], "image": {"color": [1, 1, 1, 0.8]},
     "components": [{"type": "Keyframes", )" + keyframes + R"(}]}]})";
}

const char* kPulse = R"("times": [0, 1, 2], "x": [0, 50, 0], "scale": [1, 2, 1], "alpha": [1, 0.5, 1], "duration": 2)";

struct Seen {
  eng::Rect rect;
  float alpha;
};
Seen seen(SnippetGame& g) {
  auto* o = g.engine->find("Emblem");
  return {o->rect, o->image()->color.a};
}

TEST(Keyframes, MovesScalesAndFadesItsObjectBetweenTheKeys) {
  SnippetGame g({scene(kPulse)});
  g.engine->start();
  struct Case {
    int frames;  // from the start
    float x, y, w, h, alpha;
  };
  // Half way between keys the eased value is half way too; a quarter of the
  // way it is still near the key (ease in), not a quarter.
  const Case cases[] = {
      {0, 100, 100, 200, 100, 0.8f},
      {15, 100 + 7.8125f - 15.625f, 100 - 7.8125f, 231.25f, 115.625f, 0.8f * (1 - 0.078125f)},
      {30, 100 + 25 - 50, 100 - 25, 300, 150, 0.6f},
      {60, 100 + 50 - 100, 100 - 50, 400, 200, 0.4f},
      {120, 100, 100, 200, 100, 0.8f},  // a loop: back to the first key
      {150, 100 + 25 - 50, 100 - 25, 300, 150, 0.6f},
  };
  int at = 0;
  for (const Case& c : cases) {
    g.frames(c.frames - at);
    at = c.frames;
    const Seen s = seen(g);
    EXPECT_NEAR(s.rect.x, c.x, 0.05) << "frame " << c.frames;
    EXPECT_NEAR(s.rect.y, c.y, 0.05) << "frame " << c.frames;
    EXPECT_NEAR(s.rect.w, c.w, 0.05) << "frame " << c.frames;
    EXPECT_NEAR(s.rect.h, c.h, 0.05) << "frame " << c.frames;
    EXPECT_NEAR(s.alpha, c.alpha, 1e-3) << "frame " << c.frames;
  }
}

TEST(Keyframes, WithoutLoopItHoldsTheLastKey) {
  SnippetGame g({scene(R"("times": [0, 1], "y": [0, -40], "loop": false)")});
  g.engine->start();
  g.frames(180);
  const Seen s = seen(g);
  EXPECT_NEAR(s.rect.y, 60, 1e-3);
  EXPECT_NEAR(s.rect.x, 100, 1e-3);  // a track left out stays as authored
  EXPECT_NEAR(s.rect.w, 200, 1e-3);
  EXPECT_NEAR(s.alpha, 0.8, 1e-6);
  EXPECT_FLOAT_EQ(g.engine->find("Emblem")->component<eng::Keyframes>()->time(), 1.0f);
}

// The cycle's clock is the summed frame time modulo the cycle, exactly as
// fmod gives it, for a cycle longer than a frame, one between one and two
// frames long, and one shorter than a frame.
TEST(Keyframes, ALoopsClockIsTheSummedFramesModuloTheCycle) {
  for (const float duration : {2.0f, 0.025f, 0.01f}) {
    SnippetGame g({scene(R"("times": [0], "x": [0], "duration": )" + std::to_string(duration))});
    g.engine->start();
    const auto* k = g.engine->find("Emblem")->component<eng::Keyframes>();
    const float step = static_cast<float>(1.0 / 60);
    float expected = 0;
    for (int f = 1; f <= 400; ++f) {
      g.frames(1);
      expected = std::fmod(expected + step, duration);
      ASSERT_EQ(k->time(), expected) << "cycle " << duration << " s, frame " << f;
    }
  }
}

TEST(Keyframes, KeysThatDoNotFitAreRefusedWithOneLineAndTheObjectStaysStill) {
  struct Case {
    const char* fields;
    const char* why;
  };
  const Case cases[] = {
      {R"("times": [])", "no keys in \"times\""},
      {R"("times": [0, 2, 1], "x": [0, 1, 2])", "the key times are not in order"},
      {R"("times": [-1, 1], "x": [0, 1])", "a key time is below 0"},
      {R"("times": [0, 1, 2], "scale": [1, 2])", "\"scale\" has 2 values for 3 keys"},
      {R"("times": [0, 1, 2], "alpha": [1, 0, 1], "duration": 1.5)", "\"duration\" ends before the last key"},
  };
  for (const Case& c : cases) {
    SnippetGame g({scene(c.fields)});
    g.engine->start();
    g.frames(45);
    EXPECT_EQ(g.log.take(), (std::vector<std::string>{std::string("Keyframes on Emblem: ") + c.why +
                                                      "; the object stays as authored"}))
        << c.fields;
    const Seen s = seen(g);
    EXPECT_EQ(s.rect.x, 100);
    EXPECT_EQ(s.rect.w, 200);
    EXPECT_FLOAT_EQ(s.alpha, 0.8f);
  }
}

TEST(Keyframes, TheSceneLoaderTakesOnlyListsOfNumbers) {
  for (const char* bad : {R"("times": 1)", R"("times": [0, "1"])", R"("times": [[0]])"}) {
    std::string error;
    EXPECT_FALSE(eng::parseScene(scene(bad), "s.json", eng::registry(), error)) << bad;
    EXPECT_EQ(error, "s.json: Emblem: Keyframes.times: expected a list of numbers") << bad;
  }
  std::string error;
  EXPECT_TRUE(eng::parseScene(scene(kPulse), "s.json", eng::registry(), error)) << error;
}

}  // namespace
