// The keys every front end shares: which key answers which button, the back
// key, and a tap by button name over a scene shaped to mislead it.

#include "engine/ui/Keys.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/support/Snippet.h"

namespace {

TEST(Keys, AnswerLettersDigitsAndTheBackKey) {
  struct Case {
    char32_t key;
    eng::GameKey::Kind kind;
    char answer;
  };
  const Case cases[] = {
      {U'a', eng::GameKey::Answer, 'A'}, {U'b', eng::GameKey::Answer, 'B'}, {U'd', eng::GameKey::Answer, 'D'},
      {U'A', eng::GameKey::Answer, 'A'}, {U'C', eng::GameKey::Answer, 'C'}, {U'D', eng::GameKey::Answer, 'D'},
      {U'1', eng::GameKey::Answer, 'A'}, {U'3', eng::GameKey::Answer, 'C'}, {U'4', eng::GameKey::Answer, 'D'},
      {eng::kEscapeKey, eng::GameKey::Back, 0},
      {U'e', eng::GameKey::None, 0},     {U'E', eng::GameKey::None, 0},     {U'0', eng::GameKey::None, 0},
      {U'5', eng::GameKey::None, 0},     {U'@', eng::GameKey::None, 0},     {U'`', eng::GameKey::None, 0},
      {U'á', eng::GameKey::None, 0},     {U'Ａ', eng::GameKey::None, 0},    {0, eng::GameKey::None, 0},
      {U'\b', eng::GameKey::None, 0},    {U'\n', eng::GameKey::None, 0},
  };
  for (const Case& c : cases) {
    const eng::GameKey k = eng::gameKey(c.key);
    EXPECT_EQ(k.kind, c.kind) << "key U+" << std::hex << static_cast<uint32_t>(c.key);
    EXPECT_EQ(k.answer, c.answer) << "key U+" << std::hex << static_cast<uint32_t>(c.key);
  }
}

// "A" shows once; "B" is only a label; "C" shows only under a hidden parent;
// "D" shows twice, the later one drawn on top; a hidden "A" is drawn last.
const char* kScene = R"({"name": "Keys", "objects": [
  {"name": "Canvas", "rect": [0, 0, 1080, 1920], "children": [
    {"name": "Answers", "rect": [0, 400, 1080, 1000], "children": [
      {"name": "A", "rect": [100, 0, 200, 100], "button": {}},
      {"name": "B", "rect": [100, 200, 200, 100], "text": {"text": "B"}},
      {"name": "D", "rect": [100, 600, 200, 100], "button": {}}]},
    {"name": "Old", "shown": false, "children": [
      {"name": "C", "rect": [0, 0, 200, 100], "button": {}}]},
    {"name": "Panel", "rect": [500, 1000, 400, 400], "children": [
      {"name": "D", "rect": [50, 50, 300, 100], "button": {}, "text": {"text": "D"}}]},
    {"name": "A", "shown": false, "rect": [0, 0, 1080, 300], "button": {}}
  ]}]})";

TEST(Keys, AKeyTapsTheCentreOfTheShownButtonItNames) {
  SnippetGame g({kScene});
  g.engine->start();
  struct Case {
    char32_t key;
    std::optional<eng::Vec2> tap;
  };
  const Case cases[] = {
      {U'a', eng::Vec2{200, 450}},   // not the hidden "A" drawn after it
      {U'2', std::nullopt},          // "B" shows, but is no button
      {U'C', std::nullopt},          // under a hidden parent
      {U'4', eng::Vec2{700, 1100}},  // the "D" on top
      {U'x', std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "key " << static_cast<char>(c.key));
    const eng::FrameInput in = eng::keyInput(*g.engine, eng::gameKey(c.key));
    EXPECT_FALSE(in.back);
    ASSERT_EQ(in.tap.has_value(), c.tap.has_value());
    if (c.tap) {
      EXPECT_FLOAT_EQ(in.tap->x, c.tap->x);
      EXPECT_FLOAT_EQ(in.tap->y, c.tap->y);
    }
  }
  const eng::FrameInput back = eng::keyInput(*g.engine, eng::GameKey::back());
  EXPECT_TRUE(back.back);
  EXPECT_FALSE(back.tap);

  // Once the panel goes, the other "D" is the one the player sees.
  g.engine->find("Canvas/Panel")->setActive(false);
  const auto d = eng::shownButtonCentre(*g.engine, "D");
  ASSERT_TRUE(d);
  EXPECT_FLOAT_EQ(d->y, 1050);
}

}  // namespace
