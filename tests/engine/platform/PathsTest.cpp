/*
 * Checks which folder eng::dataDirFrom picks from the values of XDG_DATA_HOME, HOME and the
 * password database, all passed in as arguments so that the real environment plays no part.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Paths.h"

namespace {

TEST(Paths, DataFolderFollowsTheXdgRules) {
  struct Case {
    const char* name;
    const char* xdg;
    const char* home;
    const char* passwd;
    std::string want;
  };
  const std::string name = eng::kDataFolderName;
  const std::vector<Case> cases = {
      {"XDG_DATA_HOME first", "/x/data", "/home/p", "/home/pw", "/x/data/" + name},
      {"an empty XDG_DATA_HOME is unset", "", "/home/p", nullptr, "/home/p/.local/share/" + name},
      {"a relative XDG_DATA_HOME is ignored", "data", "/home/p", nullptr, "/home/p/.local/share/" + name},
      {"no XDG_DATA_HOME", nullptr, "/home/p", nullptr, "/home/p/.local/share/" + name},
      {"no HOME: the password database's", nullptr, nullptr, "/home/pw", "/home/pw/.local/share/" + name},
      {"a relative HOME is ignored", nullptr, "p", "/home/pw", "/home/pw/.local/share/" + name},
      {"nothing at all", nullptr, nullptr, nullptr, ""},
      {"nothing usable", "data", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts filled, so a call that finds a folder has to clear it.
    std::string why = "stale";
    EXPECT_EQ(eng::dataDirFrom(c.xdg, c.home, c.passwd, why), c.want);
    // The reason must be empty exactly when a folder was found; the last two cases expect "" and
    // therefore a reason.
    EXPECT_EQ(why.empty(), !c.want.empty()) << why;
  }
}

}  // namespace
