// The host-text store keeps the native store's contract: 32-bit values, an
// absent key reads 0, a damaged value costs only its own key and is logged once.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/platform/Log.h"
#include "frontends/web/WebStore.h"

namespace {

struct FakeHost {
  std::map<std::string, std::string, std::less<>> texts;
  int gets = 0;
  bool refusing = false;  // a full quota: every write is refused
  web::StoreHost host() {
    return {[this](std::string_view key) -> std::optional<std::string> {
              ++gets;
              auto it = texts.find(key);
              if (it == texts.end()) return std::nullopt;
              return it->second;
            },
            [this](std::string_view key, std::string_view text) {
              if (refusing) return false;
              texts[std::string(key)] = std::string(text);
              return true;
            }};
  }
};

TEST(WebStore, StoredTextsReadAsTheirValueOrAsZero) {
  struct Case {
    const char* text;
    std::optional<int32_t> value;  // nullopt: damaged
  } cases[] = {
      {"0", 0},         {"7", 7},           {"-12", -12},          {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},           {"007", 7},            {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},        {"", std::nullopt},    {"+3", std::nullopt},
      {" 3", std::nullopt},                 {"3 ", std::nullopt},  {"3.0", std::nullopt},
      {"0x10", std::nullopt},               {"abc", std::nullopt}, {"-", std::nullopt},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(std::string("stored \"") + c.text + "\"");
    EXPECT_EQ(web::parseStored(c.text), c.value);
    FakeHost fake;
    fake.texts = {{"altin", c.text}, {"skor1", "9"}};
    eng::Log log(false);
    web::WebStore store(fake.host(), log);
    EXPECT_EQ(store.read("altin"), c.value.value_or(0));
    EXPECT_EQ(store.read("skor1"), 9);
    EXPECT_EQ(log.take().size(), c.value ? 0u : 1u);
  }
}

TEST(WebStore, DamagedKeyIsLoggedOnceAndRepairedByItsNextWrite) {
  FakeHost fake;
  fake.texts = {{"dil", "x\ny"}, {"altin", "40"}};
  eng::Log log(false);
  web::WebStore store(fake.host(), log);
  // Asked before any read, as the menu asks of a language that reads 0.
  EXPECT_TRUE(store.damaged("dil"));
  EXPECT_FALSE(store.damaged("altin"));
  EXPECT_FALSE(store.damaged("never stored"));
  EXPECT_EQ(store.read("dil"), 0);
  EXPECT_EQ(store.read("dil"), 0);
  auto lines = log.take();
  ASSERT_EQ(lines.size(), 1u);
  // One line, whatever the value holds.
  EXPECT_EQ(lines[0], "store: key \"dil\" holds the text \"x?y\", not a 32-bit integer; it reads 0 until written");
  store.write("dil", 3);
  EXPECT_FALSE(store.damaged("dil"));
  EXPECT_EQ(fake.texts["dil"], "3");
  EXPECT_EQ(store.read("dil"), 3);
  EXPECT_EQ(store.read("altin"), 40);
  EXPECT_TRUE(log.take().empty());
}

TEST(WebStore, WritesReachTheHostAsDecimalTextAtOnce) {
  FakeHost fake;
  eng::Log log(false);
  web::WebStore store(fake.host(), log);
  EXPECT_EQ(store.read("skor2"), 0);  // absent
  store.write("skor2", -2147483647 - 1);
  EXPECT_EQ(fake.texts["skor2"], "-2147483648");
  store.write("skor2", 15);
  EXPECT_EQ(fake.texts["skor2"], "15");
  // A second store over the same host (the next launch) reads what was written.
  web::WebStore next(fake.host(), log);
  EXPECT_EQ(next.read("skor2"), 15);
  EXPECT_TRUE(log.take().empty());
}

TEST(WebStore, RefusedWritesAreKeptInMemoryAndOfferedAgainUntilTheHostTakesThem) {
  FakeHost fake;
  fake.texts = {{"altin", "100"}, {"dil", "2"}};
  eng::Log log(false);
  web::WebStore store(fake.host(), log);
  EXPECT_TRUE(store.saving());
  EXPECT_EQ(store.read("altin"), 100);

  fake.refusing = true;
  store.write("altin", 102);
  store.write("skor1", 4);
  store.write("altin", 104);
  EXPECT_FALSE(store.saving());
  // The session goes on with its own values; the host still holds the old ones.
  EXPECT_EQ(store.read("altin"), 104);
  EXPECT_EQ(store.read("skor1"), 4);
  EXPECT_EQ(fake.texts["altin"], "100");
  EXPECT_FALSE(fake.texts.count("skor1"));

  // Room again: the next write takes every refused value with it, at its latest.
  fake.refusing = false;
  store.write("level", 1);
  EXPECT_TRUE(store.saving());
  EXPECT_EQ(fake.texts["altin"], "104");
  EXPECT_EQ(fake.texts["skor1"], "4");
  EXPECT_EQ(fake.texts["level"], "1");
  web::WebStore next(fake.host(), log);
  EXPECT_EQ(next.read("altin"), 104);

  // A key refused and then written again while saving works is no longer owed.
  fake.refusing = true;
  store.write("skor2", 9);
  EXPECT_FALSE(store.saving());
  fake.refusing = false;
  store.write("skor2", 10);
  EXPECT_TRUE(store.saving());
  EXPECT_EQ(fake.texts["skor2"], "10");
}

}  // namespace
