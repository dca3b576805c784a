// The scene loader refuses every broken scene file with one message that
// names the file, the object path and the field.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

#include "engine/core/SceneFile.h"

namespace {

// Carries an integer, a float, a colour, an enum, references to a text, to buttons and to another
// Wired, a field owned by code and three button actions, so one type can serve nearly all the
// cases below. The action bodies are empty because the tests look only at what the loader accepts
// or refuses.
class Wired : public eng::Component {
 public:
  // A scene gives the enumerator as text, so the names passed to field() in describe must stay in
  // step with this list. "B" loads, while "C" is refused with "expected one of A, B".
  enum class Letter { A, B };
  static void describe(eng::Bind<Wired>& b) {
    // Each optional() applies to the field named just before it. It matters for the references:
    // label, buttons and peer may be left out, and a null peer is accepted, whereas Needy's
    // unmarked label is refused in both situations.
    b.field("count", &Wired::count)
        .field("ratio", &Wired::ratio)
        .field("colour", &Wired::colour)
        .field("label", &Wired::label)
        .optional()
        .field("buttons", &Wired::buttons)
        .optional()
        .field("peer", &Wired::peer)
        .optional()
        .field("letter", &Wired::letter, {"A", "B"})
        .code("counter", &Wired::counter)
        .action("Go", &Wired::Go)
        .action("GoTo", &Wired::GoTo)
        .action("Say", &Wired::Say);
  }
  int32_t count = 0;
  float ratio = 0;
  eng::Color colour;
  eng::Text* label = nullptr;
  std::vector<eng::Button*> buttons;
  // Refers to a component of its own type, so the loader has to look for a Wired on the object at
  // the path. An object may name itself here, as "Root/W" does in the first test.
  Wired* peer = nullptr;
  Letter letter = Letter::A;
  // Bound with code() instead of field(): the name is known to the loader, but a scene that gives
  // it a value is refused, with a different message from that for a misspelt field.
  int32_t counter = 0;
  // The three signatures decide what a click's "arg" may be. Go refuses one, GoTo wants an integer
  // and refuses "2", and Say is refused when the text is left out.
  void Go() {}
  void GoTo(int) {}
  void Say(const std::string&) {}
};
ENG_COMPONENT(Wired, "Wired")

// A component that cannot work without its label.
class Needy : public eng::Component {
 public:
  // There is no optional() here, which is the whole point of the type: a label that is absent and
  // a label that is null must both end in "not set".
  static void describe(eng::Bind<Needy>& b) { b.field("label", &Needy::label); }
  eng::Text* label = nullptr;
};
ENG_COMPONENT(Needy, "Needy")

std::string load(const std::string& text) {
  // Folds the two results into one string: "" when the scene parsed, otherwise the loader's
  // message. The text comes from memory, and "s.json" serves only as the file name that the
  // messages begin with.
  std::string error;
  auto scene = eng::parseScene(text, "s.json", eng::registry(), error);
  return scene ? "" : error;
}

// A scene around one object, so each case shows only what is broken.
std::string with(const std::string& object) {
  // The object goes in as Root's first child, so its path is "Root/" plus its name and
  // FieldsArriveAsTypedValues finds it at children.at(0). It must be one complete JSON value,
  // since a comma and two siblings follow. Those siblings are the targets for references, and a
  // case that names its object "Label" collides with one of them.
  return R"({"name": "S", "objects": [{"name": "Root", "children": [)" + object + R"(,
    {"name": "Label", "text": {"text": "x"}},
    {"name": "Press", "button": {}}]}]})";
}

TEST(SceneFile, AWellWiredSceneLoads) {
  // The click and the peer point back at the object itself, and label and buttons name siblings
  // that come later in the text. The scene therefore loads only if references are checked against
  // the whole tree and not just against what has been read so far.
  EXPECT_EQ(load(with(R"({"name": "W", "rect": [0, 0, 10, 10],
      "button": {"onClick": [{"target": "Root/W", "component": "Wired", "method": "GoTo", "arg": 3}]},
      "components": [{"type": "Wired", "count": 3, "ratio": 0.5, "colour": [1, 0, 0, 1],
                      "label": "Root/Label", "buttons": ["Root/Press"], "peer": "Root/W", "letter": "B"}]})")),
            "");
}

// The loader hands each field over typed, references still as paths.
TEST(SceneFile, FieldsArriveAsTypedValues) {
  std::string error;
  auto scene = eng::parseScene(with(R"({"name": "W", "components": [{"type": "Wired", "count": -7, "ratio": 0.25,
      "colour": [0, 0.5, 1, 1], "label": "Root/Label", "buttons": ["Root/Press", "Root/Press"], "peer": null,
      "letter": "B"}]})"),
                               "s.json", eng::registry(), error);
  ASSERT_TRUE(scene) << error;
  const eng::ComponentDesc& wired = scene->objects.at(0).children.at(0).components.at(0);
  // Returns a reference, so there is no default to hand back for a missing field. The throw makes
  // gtest fail the test with the field's name.
  auto value = [&](const std::string& name) -> const eng::FieldValue& {
    for (auto& [field, v] : wired.fields)
      if (field->name == name) return v;
    throw std::runtime_error("no value for " + name);
  };
  // std::get throws when the variant holds another type, so each of these lines checks the type as
  // well as the value.
  EXPECT_EQ(std::get<int32_t>(value("count")), -7);
  // 0.25 and the colour's 0.5 are exact in binary, which is why plain equality is enough.
  EXPECT_EQ(std::get<float>(value("ratio")), 0.25f);
  EXPECT_EQ(std::get<eng::Color>(value("colour")), (eng::Color{0, 0.5f, 1, 1}));
  EXPECT_EQ(std::get<eng::ObjectPath>(value("label")), eng::ObjectPath("Root/Label"));
  // The same path is given twice and must arrive twice: a list keeps its repeats and its order.
  EXPECT_EQ(std::get<std::vector<eng::ObjectPath>>(value("buttons")),
            (std::vector<eng::ObjectPath>{"Root/Press", "Root/Press"}));
  // A null reference arrives as an ObjectPath without a value, distinct from a path that is an
  // empty string.
  EXPECT_EQ(std::get<eng::ObjectPath>(value("peer")), std::nullopt);
  EXPECT_EQ(std::get<std::string>(value("letter")), "B");
}

TEST(SceneFile, BrokenScenesAreRefusedWithTheirPlace) {
  struct Case {
    // message is the start of the expected error, not all of it, so the JSON parser's own wording
    // may run on after it.
    std::string text, message;
  };
  // Some inputs sit on an edge. The first text is 26 characters long, so its end is reported at
  // column 27. 4294967296 is 2^32 and would become 0 if cut to 32 bits; 18446744073709551615 is
  // 2^64 - 1 and would become -1 if taken as signed. Both must be refused, not wrapped. An object
  // named "A/B" shows as "Root/?" because its name cannot form part of a path.
  const Case cases[] = {
      {R"({"name": "S", "objects": [)", "s.json: bad JSON: [json.exception.parse_error.101] parse error at line 1, column 27"},
      {R"({"name": "S", "objects": [{"name": "X", "rect": [1e999, 0, 1, 1]}]})",
       "s.json: bad JSON: [json.exception.out_of_range.406] number overflow parsing '1e999'"},
      {R"({"objects": []})", "s.json: (scene): name: expected the scene's name"},
      {R"({"name": "S", "objects": [], "extra": 1})", "s.json: (scene): extra: unknown key"},
      {with(R"({"name": "W", "components": [{"type": "Nope"}]})"),
       "s.json: Root/W: components: unknown component type \"Nope\""},
      {with(R"({"name": "W", "components": [{"type": "Wired", "cuont": 1}]})"), "s.json: Root/W: Wired.cuont: no such field"},
      {with(R"({"name": "W", "components": [{"type": "Needy"}]})"),
       "s.json: Root/W: Needy.label: not set: expected the path of an object with a text"},
      {with(R"({"name": "W", "components": [{"type": "Needy", "label": null}]})"),
       "s.json: Root/W: Needy.label: not set"},
      {with(R"({"name": "W", "components": [{"type": "Wired", "counter": 1}]})"),
       "s.json: Root/W: Wired.counter: this field is set by the component's code"},
      {with(R"({"name": "W", "components": [{"type": "Wired", "count": "3"}]})"),
       "s.json: Root/W: Wired.count: expected an integer"},
      {with(R"({"name": "W", "components": [{"type": "Wired", "count": 4294967296}]})"),
       "s.json: Root/W: Wired.count: expected an integer"},
      {with(R"({"name": "W", "components": [{"type": "Wired", "count": 18446744073709551615}]})"),
       "s.json: Root/W: Wired.count: expected an integer"},
      {with(R"({"name": "W", "components": [{"type": "Wired", "colour": [1, 0, 2, 1]}]})"),
       "s.json: Root/W: Wired.colour: expected a colour"},
      {with(R"({"name": "W", "components": [{"type": "Wired", "letter": "C"}]})"),
       "s.json: Root/W: Wired.letter: expected one of A, B"},
      {with(R"({"name": "W", "components": [{"type": "Wired", "label": "Root/Missing"}]})"),
       "s.json: Root/W: Wired.label: no object at \"Root/Missing\""},
      {with(R"({"name": "W", "components": [{"type": "Wired", "label": "Root/Press"}]})"),
       "s.json: Root/W: Wired.label: the object at \"Root/Press\" has no text"},
      {with(R"({"name": "W", "components": [{"type": "Wired", "buttons": ["Root/Label"]}]})"),
       "s.json: Root/W: Wired.buttons[0]: the object at \"Root/Label\" has no button"},
      {with(R"({"name": "W", "components": [{"type": "Wired", "peer": "Root/Label"}]})"),
       "s.json: Root/W: Wired.peer: the object at \"Root/Label\" has no Wired component"},
      {with(R"({"name": "Label"})"), "s.json: Root/Label: name: another object of the same parent has this name"},
      {with(R"({"name": "A/B"})"), "s.json: Root/?: name: a name must be non-empty and hold no '/'"},
      {with(R"({"name": "W", "rect": [0, 0, 10]})"), "s.json: Root/W: rect: expected [x, y, w, h]"},
      {with(R"({"name": "W", "txet": {}})"), "s.json: Root/W: txet: unknown key"},
      {with(R"({"name": "W", "text": {"align": "middle"}})"), "s.json: Root/W: text.align: expected left, centre or right"},
      {with(R"({"name": "W", "sound": {"volume": 1}})"), "s.json: Root/W: sound.clip: expected the clip's asset path"},
      {with(R"({"name": "W", "button": {"onClick": [{"target": "Root/Label", "component": "Wired", "method": "Go"}]}})"),
       "s.json: Root/W: button.onClick[0].target: the object at \"Root/Label\" has no Wired component"},
      {with(R"({"name": "W", "components": [{"type": "Wired"}],
               "button": {"onClick": [{"target": "Root/W", "component": "Wired", "method": "Run"}]}})"),
       "s.json: Root/W: button.onClick[0].method: Wired has no button action \"Run\""},
      {with(R"({"name": "W", "components": [{"type": "Wired"}],
               "button": {"onClick": [{"target": "Root/W", "component": "Wired", "method": "GoTo", "arg": "2"}]}})"),
       "s.json: Root/W: button.onClick[0].arg: Wired.GoTo takes an integer"},
      {with(R"({"name": "W", "components": [{"type": "Wired"}],
               "button": {"onClick": [{"target": "Root/W", "component": "Wired", "method": "GoTo",
                                       "arg": 18446744073709551615}]}})"),
       "s.json: Root/W: button.onClick[0].arg: Wired.GoTo takes an integer"},
      {with(R"({"name": "W", "components": [{"type": "Wired"}],
               "button": {"onClick": [{"target": "Root/W", "component": "Wired", "method": "Go", "arg": 1}]}})"),
       "s.json: Root/W: button.onClick[0].arg: Wired.Go takes no argument"},
      {with(R"({"name": "W", "components": [{"type": "Wired"}],
               "button": {"onClick": [{"target": "Root/W", "component": "Wired", "method": "Say"}]}})"),
       "s.json: Root/W: button.onClick[0].arg: Wired.Say takes a text"},
  };
  for (auto& c : cases) {
    std::string error = load(c.text);
    // rfind with position 0 can match only at the very start, so it gives 0 exactly when the error
    // begins with the message. A scene that loads by mistake gives "", which does not match
    // either.
    EXPECT_EQ(error.rfind(c.message, 0), 0u) << "got: " << error << "\nwanted: " << c.message;
  }
}

TEST(SceneFile, TheTableNeedsContiguousBuildIndices) {
  namespace fs = std::filesystem;
  // The process id keeps test processes that run at the same time out of each other's folder.
  fs::path dir = fs::temp_directory_path() / ("scenes-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // The temporary stream is closed at the end of the statement, so the text is on file before the
  // loader reads it. Writing to an existing name replaces its content, which the later writes of
  // 1_b.json rely on.
  auto write = [&](const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; };
  const std::string ok = R"({"name": "S", "objects": []})";
  write("0_a.json", ok);
  write("2_c.json", ok);
  // Has no leading number and is not JSON. The last load still succeeds with three scenes, so such
  // a file has to be passed over.
  write("notes.json", "not a scene");
  std::string error;
  EXPECT_FALSE(eng::loadSceneTable(dir.string(), eng::registry(), error));
  EXPECT_NE(error.find("no scene file for build index 1"), std::string::npos) << error;
  // Fills the gap between 0 and 2, so the refusal now has to come from the scene's content. The
  // object stands at the top level, hence the path "X" with no parent before it.
  write("1_b.json", R"({"name": "S", "objects": [{"name": "X", "components": [{"type": "Nope"}]}]})");
  EXPECT_FALSE(eng::loadSceneTable(dir.string(), eng::registry(), error));
  EXPECT_NE(error.find("1_b.json: X: components: unknown component type"), std::string::npos) << error;
  write("1_b.json", ok);
  auto table = eng::loadSceneTable(dir.string(), eng::registry(), error);
  ASSERT_TRUE(table) << error;
  EXPECT_EQ(table->size(), 3u);
  fs::remove_all(dir);
}

}  // namespace
