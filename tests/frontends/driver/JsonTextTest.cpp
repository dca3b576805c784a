// The front ends' JSON writer must write what a dumped nlohmann::json would,
// byte for byte: the page and the tests read the change list as they always
// did, and a list that says the same must be the same text (a quiet one is
// told apart from the last by comparing the two).

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "frontends/driver/JsonText.h"

namespace {

using nlohmann::json;

const auto dumped = [](const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); };

TEST(JsonText, ValuesAreWrittenAsADumpedJsonWritesThem) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    const char* what;
    std::function<void(driver::JsonText&)> write;
    json same;
  } cases[] = {
      {"whole figures keep a point", [](auto& j) { j.value(1080.0); }, 1080.0},
      {"a float's figure as a double", [](auto& j) { j.value(0.1f); }, 0.1f},
      {"the shortest figure that reads back", [](auto& j) { j.value(0.1 + 0.2); }, 0.1 + 0.2},
      {"small and large figures", [](auto& j) { j.openList().value(1e-5).value(1e21).closeList(); }, json::array({1e-5, 1e21})},
      {"negative zero", [](auto& j) { j.value(-0.0); }, -0.0},
      {"not a number is null", [nan](auto& j) { j.value(nan); }, nan},
      {"integers", [](auto& j) { j.openList().value(-2147483647 - 1).value(0).closeList(); }, json::array({-2147483647 - 1, 0})},
      {"booleans and null", [](auto& j) { j.openList().value(true).value(false).null().closeList(); }, json::array({true, false, nullptr})},
      {"texts escaped", [](auto& j) { j.value("\"q\" \\ \n\t\x01 Ağ ×"); }, "\"q\" \\ \n\t\x01 Ağ ×"},
      {"a text that is not UTF-8", [](auto& j) { j.value(std::string_view("a\xff" "b")); }, "a\xff" "b"},
      {"an empty list and object", [](auto& j) { j.openList().openList().closeList().open().close().closeList(); },
       json::array({json::array(), json::object()})},
      {"nested members", [](auto& j) {
         j.open().key("a").list(std::array{1, 2}, [&](int v) { j.value(v); }).key("b").open().key("c").null().close();
         j.key("d").value("x").close();
       }, json{{"a", {1, 2}}, {"b", {{"c", nullptr}}}, {"d", "x"}}},
      {"text that is JSON already", [](auto& j) { j.open().key("m").json("[1,{}]").key("n").value(2).close(); },
       json{{"m", json::array({1, json::object()})}, {"n", 2}}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string out;
    driver::JsonText j(out);
    c.write(j);
    EXPECT_EQ(out, dumped(c.same));
  }
}

TEST(JsonText, FiguresAreRoundedToFourDecimals) {
  const struct {
    double in, out;
  } cases[] = {{0.56249999, 0.5625}, {1.0 / 3, 0.3333}, {-2.71828, -2.7183}, {1079.99996, 1080}, {0.00004, 0}};
  for (auto& c : cases) EXPECT_EQ(driver::rounded(c.in), c.out) << c.in;
  // A float's noise never reaches the text: the figure of 0.7f is 0.7.
  std::string out;
  driver::JsonText(out).value(driver::rounded(0.7f));
  EXPECT_EQ(out, "0.7");
}

}  // namespace
