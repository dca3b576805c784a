// The scene files' JSON reader reads every text as nlohmann-json reads it:
// the same texts refused, and the same tree from every other (member order,
// a repeated key, whole numbers signed or unsigned, strings byte for byte).

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/SceneFile.h"

namespace {

using eng::SceneJson;
using nlohmann::json;

// Where the two trees first differ, or "".
std::string differ(const SceneJson& ours, const json& theirs, const std::string& at = "$") {
  using K = SceneJson::Kind;
  auto no = [&](const std::string& what) { return at + ": " + what + " (nlohmann: " + theirs.dump() + ")"; };
  // Our kind picks the case, and the other tree must then have the matching type and value. Arrays
  // and objects recurse with a longer path, and the first difference found is passed straight up.
  switch (ours.kind()) {
    case K::Null: return theirs.is_null() ? "" : no("null");
    case K::Bool: return theirs.is_boolean() && theirs.get<bool>() == ours.get<bool>() ? "" : no("bool");
    case K::Int:
      // nlohmann's is_number_integer is true for unsigned numbers as well, so they have to be
      // ruled out here. "-7" belongs in this case and "7" in the next.
      return theirs.is_number_integer() && !theirs.is_number_unsigned() && theirs.get<int64_t>() == ours.get<int64_t>()
                 ? ""
                 : no("signed " + std::to_string(ours.get<int64_t>()));
    case K::Unsigned:
      return theirs.is_number_unsigned() && theirs.get<uint64_t>() == ours.get<uint64_t>()
                 ? ""
                 : no("unsigned " + std::to_string(ours.get<uint64_t>()));
    case K::Float: {
      const double a = ours.get<double>();
      // 0.0 == -0.0 holds, so the sign bit is compared separately. Without it "-0.0" could lose
      // its sign unnoticed.
      const bool same = theirs.is_number_float() && (theirs.get<double>() == a) &&
                        std::signbit(theirs.get<double>()) == std::signbit(a);
      return same ? "" : no("float " + std::to_string(a));
    }
    case K::String:
      return theirs.is_string() && theirs.get_ref<const std::string&>() == ours.get_ref<const std::string&>()
                 ? ""
                 : no("string " + ours.get<std::string>());
    case K::Array: {
      // The sizes must be equal before the loop, since theirs[i] past the end is undefined.
      if (!theirs.is_array() || theirs.size() != ours.size()) return no("array of " + std::to_string(ours.size()));
      for (std::size_t i = 0; i < ours.size(); ++i)
        if (auto d = differ(ours[i], theirs[i], at + "[" + std::to_string(i) + "]"); !d.empty()) return d;
      return "";
    }
    case K::Object: {
      if (!theirs.is_object() || theirs.size() != ours.items().size())
        return no("object of " + std::to_string(ours.items().size()));
      // Both sides are walked in step, and the size check above keeps this iterator from running
      // off the end. nlohmann's default object is sorted by key, so {"b": 1, "a": 2, "c": 3} must
      // come out of items() as a, b, c.
      auto it = theirs.items().begin();
      for (auto& m : ours.items()) {
        if (m.key() != it.key()) return at + ": key " + m.key() + " where nlohmann has " + it.key();
        // Compares addresses, not values: a lookup by key must land on the very member being
        // visited.
        if (ours.member(m.key()) != &m.value()) return at + ": member(" + m.key() + ") finds another";
        if (auto d = differ(m.value(), it.value(), at + "." + m.key()); !d.empty()) return d;
        ++it;
      }
      return ours.member("no such key") ? at + ": member finds a key it lacks" : "";
    }
  }
  return at + ": unknown kind";
}

void agree(const std::string& text, const std::string& label) {
  // With exceptions turned off a bad text gives a discarded value, so a refusal can be compared
  // like any other result.
  const json theirs = json::parse(text, nullptr, /*allow_exceptions=*/false);
  const std::optional<SceneJson> ours = SceneJson::read(text);
  if (theirs.is_discarded()) {
    EXPECT_FALSE(ours.has_value()) << label << ": read, where nlohmann refuses: " << text;
    return;
  }
  // ASSERT leaves the function before the empty optional is dereferenced below. It needs a void
  // return type, which is why this helper returns nothing.
  ASSERT_TRUE(ours.has_value()) << label << ": refused, where nlohmann reads: " << text;
  EXPECT_EQ(differ(*ours, theirs), "") << label << ": " << text;
}

TEST(SceneJson, ReadsEveryTextAsNlohmannDoes) {
  // The whole numbers step over the limits of both 64-bit types: 9223372036854775807 is the
  // largest signed value, and 18446744073709551616 is one more than the largest unsigned. The
  // string with a NUL inside is given its length, 10, because a plain literal would end at the
  // NUL.
  const std::vector<std::string> texts = {
      // Values and the layout between them.
      "null", "true", "false", " \t\r\n[1, 2 ,3]\n", "{}", "[]", "[[]]", R"({"a": {"b": [{}]}})", "\xEF\xBB\xBF[1]",
      // Numbers: sizes, signs and the grammar's edges.
      "0", "-0", "-0.0", "7", "-7", "1.5", "1e3", "1E-3", "2.5e+2", "9223372036854775807", "-9223372036854775808",
      "-9223372036854775809", "18446744073709551615", "18446744073709551616", "1e-400", "1e400", "-1e999", "01",
      "-", "+1", ".5", "1.", "1e", "1e+", "--1", "0x10", "1 2", "NaN", "Infinity",
      // Strings: escapes, surrogate pairs, UTF-8 well-formed or not, control characters.
      R"("plain")", R"("a\"b\\c\/d\b\f\n\r\t")", R"("\u00e7\u011F\u0130")", R"("\ud83d\ude00")", R"("\u0000")",
      R"("\ud83d")", R"("\ude00")", R"("\ud83dx")", R"("\ud83d\u0041")", R"("\u12")", R"("\u12G4")", R"("\x")",
      "\"Dil se\xC3\xA7imi \xE2\x88\x9E \xF0\x9F\x98\x80\"", "\"\x7F\"", "\"\xC3\"", "\"\xC0\xAF\"", "\"\xC1\xBF\"",
      "\"\xE0\x80\xAF\"", "\"\xED\xA0\x80\"", "\"\xF4\x90\x80\x80\"", "\"\xF5\x80\x80\x80\"", "\"\xFF\"", "\"\x80\"",
      "\"tab\there\"", "\"line\nbreak\"", std::string("\"nul\0byte\"", 10), "\"unclosed",
      // Objects: key order, repeated keys (the last kept), broken shapes.
      R"({"b": 1, "a": 2, "c": 3})", R"({"k": 1, "k": 2})", R"({"k": [1], "j": 0, "k": {"x": true}})",
      R"({"Z": 1, "a": 2, "_": 3, "é": 4})", R"({"a" 1})", R"({"a": 1,})", R"([1,])", R"({,})", R"({"a": })",
      R"({1: 2})", "{'a': 1}", R"([1 2])", "[", "]", "", "\xEF\xBB", "\xEF\xBB\xBF", "// c\n1", "[1] /* c */",
      "tru", "nul", "falsey", "[true false]",
  };
  for (auto& t : texts) agree(t, "case");
}

TEST(SceneJson, ReadsTheShippedScenesAsNlohmannDoes) {
  int n = 0;
  for (auto& e : std::filesystem::directory_iterator(std::string(TRIVIA_CONTENT_DIR) + "/scenes")) {
    // Binary mode hands the readers the file's bytes unchanged, line ends included.
    std::ifstream in(e.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    agree(text.str(), e.path().filename().string());
    // Cut short anywhere, a scene is refused by both.
    const std::string whole = text.str();
    // agree() asks only that both readers decide alike, so a last cut that removes just a closing
    // newline passes too.
    for (std::size_t cut : {whole.size() / 3, whole.size() / 2, whole.size() - 1}) agree(whole.substr(0, cut), "cut");
    ++n;
  }
  // Guards against a loop that found nothing to check. Adding or removing a file in the scenes
  // folder means changing this number.
  EXPECT_EQ(n, 7);
}

}  // namespace
