// DontDestroy and Animasyon over small inline scenes, for the rules the real
// content does not happen to exercise.

#include <gtest/gtest.h>

#include "tests/support/Snippet.h"

namespace {

const char* kMenu = R"({"name": "Menü", "objects": [
  {"name": "Music", "tag": "Music", "components": [{"type": "DontDestroy"}]},
  {"name": "Emblem", "tag": "Animasyon", "components": [{"type": "Animasyon"}]}]})";

TEST(PersistentObjects, TheEmblemGoesByTheSceneNameNotItsBuildIndex) {
  // Build index 1 under another name, build index 2 named "OyunModu".
  SnippetGame g({kMenu, R"({"name": "Elsewhere", "objects": []})", R"({"name": "OyunModu", "objects": []})"});
  g.engine->start();
  g.frames(1);
  g.engine->requestScene(2);
  g.frames(2);
  EXPECT_EQ(g.engine->findByTag("Animasyon").size(), 1u);
  g.engine->requestScene(1);
  g.frames(1);
  EXPECT_EQ(g.engine->findByTag("Animasyon").size(), 1u);  // still there until that scene's first frame
  g.frames(1);
  EXPECT_TRUE(g.engine->findByTag("Animasyon").empty());
  EXPECT_EQ(g.engine->findByTag("Music").size(), 1u);
}

TEST(PersistentObjects, AMusicObjectGivesWayToASecondEmblemToo) {
  // Arriving in a scene whose music is the first while an emblem travels in:
  // the music object counts two emblems and removes itself.
  SnippetGame g({R"({"name": "Menü", "objects": [
                     {"name": "Emblem", "tag": "Animasyon", "components": [{"type": "Animasyon"}]}]})",
                 R"({"name": "OyunModu", "objects": [
                     {"name": "Music", "tag": "Music", "components": [{"type": "DontDestroy"}]},
                     {"name": "Emblem", "tag": "Animasyon", "components": [{"type": "Animasyon"}]}]})"});
  g.engine->start();
  g.frames(1);
  g.engine->requestScene(1);
  g.frames(1);
  EXPECT_TRUE(g.engine->findByTag("Music").empty());
  EXPECT_EQ(g.engine->findByTag("Animasyon").size(), 1u);
}

}  // namespace
