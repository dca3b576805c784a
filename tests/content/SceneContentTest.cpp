// Checks every shipped scene file as authored: the scene table's names, the
// objects every scene carries, and that every static label is localised.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/content/SceneJson.h"

namespace {

using nlohmann::json;

// Labels the game's code fills (question, options, score, gold, clock): their
// authored text is a placeholder that a translation would only hide. Each entry
// names the component field that points at such labels, and the child path
// below each pointed object that the code writes ("" for the object itself).
struct KodEtiketi {
  const char* tür;
  const char* alan;
  std::vector<int> çocuk;
  const char* neden;
};
const KodEtiketi kKodEtiketleri[] = {
    {"SoruKontrol", "soruText", {}, "the question"},
    {"SoruKontrol", "cevapButonlari", {0}, "the four options"},
    {"SoruKontrol", "altinText", {}, "the gold balance"},
    {"SoruKontrol", "skorText", {}, "the score on the correct panel"},
    {"SoruKontrol", "skorText2", {}, "the score on the wrong panel"},
    {"SoruKontrol", "skorText3", {}, "the score on the finished panel"},
    {"Survival", "soruText", {}, "the question"},
    {"Survival", "cevapButonlari", {0}, "the four options"},
    {"Survival", "zamanText", {}, "the clock"},
    {"Survival", "skorText", {}, "the running score"},
    {"Survival", "skorText2", {}, "the score on the wrong panel"},
    {"Survival", "skorText3", {}, "the score on the finished panel"},
    {"LevelKontrol", "levelButonlari", {0, 2}, "a level's best score"},
    {"DoğruCevapNotu", "etiket", {}, "the correct option on the wrong panel"},
    {"BittiNotları", "levelAçıldı", {}, "the level a finished game opened"},
};
// Components that write the label of their own object.
const std::set<std::string> kKendiEtiketiniYazanlar = {"AltınSayacı"};

// Titles whose authored text has to speak to a player who has not chosen a
// language yet, so it is not the English text.
const std::set<std::string> kÇokDilliBaşlıklar = {"5_language.json:Canvas/Title", "5_language.json:Canvas/Subtitle"};

const json* nesne(const json& sahne, const std::string& path) {
  const json* found = nullptr;
  scenejson::gez(sahne, [&](const json& o, const std::string& p) {
    if (!found && p == path) found = &o;
  });
  return found;
}

const json* bileşen(const json& o, const std::string& tür) {
  if (!o.contains("components")) return nullptr;
  for (auto& c : o["components"])
    if (c.value("type", "") == tür) return &c;
  return nullptr;
}

// The paths of the labels that code fills in this scene.
std::set<std::string> kodunDoldurdukları(const json& sahne) {
  std::set<std::string> out;
  scenejson::gez(sahne, [&](const json& o, const std::string& yol) {
    for (auto& tür : kKendiEtiketiniYazanlar)
      if (bileşen(o, tür)) out.insert(yol);
    for (auto& k : kKodEtiketleri) {
      const json* c = bileşen(o, k.tür);
      if (!c || !c->contains(k.alan)) continue;
      const json& v = (*c)[k.alan];
      std::vector<std::string> hedefler;
      if (v.is_string()) hedefler.push_back(v);
      if (v.is_array())
        for (auto& e : v)
          if (e.is_string()) hedefler.push_back(e);
      for (std::string h : hedefler) {
        const json* n = nesne(sahne, h);
        for (int i : k.çocuk) {
          if (!n || !n->contains("children") || i >= static_cast<int>((*n)["children"].size())) {
            n = nullptr;
            break;
          }
          n = &(*n)["children"][i];
          h += "/" + n->value("name", "");
        }
        if (n) out.insert(h);
      }
    }
  });
  return out;
}

class EverySceneFile : public ::testing::TestWithParam<std::filesystem::path> {};

TEST_P(EverySceneFile, EveryStaticLabelIsLocalisedInFourLanguages) {
  const json sahne = scenejson::oku(GetParam());
  const std::string dosya = GetParam().filename().string();
  const auto kod = kodunDoldurdukları(sahne);
  int etiket = 0;
  scenejson::gez(sahne, [&](const json& o, const std::string& path) {
    const json* ui = bileşen(o, "UILang");
    if (ui) {
      EXPECT_TRUE(o.contains("text")) << dosya << ": " << path << ": a UILang without a text label";
    }
    if (!o.contains("text")) return;
    const std::string metin = o["text"].value("text", "");
    if (metin.empty() || kod.count(path)) return;
    ++etiket;
    if (!ui) {
      ADD_FAILURE() << dosya << ": " << path << ": static label \"" << metin << "\" has no UILang";
      return;
    }
    for (const char* dil : {"EN", "ES", "FR", "TR"})
      EXPECT_FALSE(ui->value(dil, "").empty()) << dosya << ": " << path << ": no " << dil << " text";
    if (!kÇokDilliBaşlıklar.count(dosya + ":" + path)) {
      EXPECT_EQ(metin, ui->value("EN", "")) << dosya << ": " << path << ": the authored text is not the English one";
    }
  });
  EXPECT_GT(etiket, 0) << dosya << " has no static label at all";
}

// Each scene has a Canvas with the camera fix, one Click sound, and the
// navigation component on Nav, clicking with that sound.
TEST_P(EverySceneFile, CarriesCanvasKameraClickAndNav) {
  const json sahne = scenejson::oku(GetParam());
  const std::string dosya = GetParam().filename().string();
  const json* canvas = nesne(sahne, "Canvas");
  ASSERT_NE(canvas, nullptr) << dosya << ": no root Canvas";
  EXPECT_NE(bileşen(*canvas, "Kamera"), nullptr) << dosya << ": Canvas has no Kamera";
  const json* click = nesne(sahne, "Canvas/Click");
  ASSERT_NE(click, nullptr) << dosya << ": no Canvas/Click";
  EXPECT_EQ((*click)["sound"].value("clip", ""), "sounds/click.wav") << dosya;
  const json* nav = nesne(sahne, "Canvas/Nav");
  ASSERT_NE(nav, nullptr) << dosya << ": no Canvas/Nav";
  const json* mk = bileşen(*nav, "MenüKontrol");
  ASSERT_NE(mk, nullptr) << dosya << ": Nav has no MenüKontrol";
  EXPECT_EQ(mk->value("_ses", ""), "Canvas/Click") << dosya;
}

TEST_P(EverySceneFile, ButtonsAreBigEnoughToTouch) {
  const json sahne = scenejson::oku(GetParam());
  const std::string dosya = GetParam().filename().string();
  scenejson::gez(sahne, [&](const json& o, const std::string& path) {
    if (!o.contains("button")) return;
    ASSERT_TRUE(o.contains("rect")) << dosya << ": " << path;
    EXPECT_GE(o["rect"][3].get<double>(), 130) << dosya << ": " << path << " is too low to touch";
    EXPECT_GE(o["rect"][2].get<double>(), 130) << dosya << ": " << path << " is too narrow to touch";
  });
}

INSTANTIATE_TEST_SUITE_P(Content, EverySceneFile, ::testing::ValuesIn(scenejson::sahneDosyaları()),
                         [](const auto& info) {
                           std::string n = info.param.stem().string();
                           for (char& ch : n)
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return "scene_" + n;
                         });

TEST(SceneTable, SevenScenesWithTheMenuAndModeChoiceNamed) {
  const auto files = scenejson::sahneDosyaları();
  ASSERT_EQ(files.size(), 7u);
  for (std::size_t i = 0; i < files.size(); ++i)
    EXPECT_EQ(files[i].filename().string().substr(0, files[i].filename().string().find('_')), std::to_string(i));
  // The animation object recognises these two by name.
  EXPECT_EQ(scenejson::oku(files[0]).value("name", ""), "Menü");
  EXPECT_EQ(scenejson::oku(files[1]).value("name", ""), "OyunModu");
}

// The level buttons as LevelKontrol expects them: bound to their level, child 0
// the open face with the score label as its child 2, child 1 the lock face,
// authored locked.
TEST(SceneTable, LevelButtonsAreAuthoredLocked) {
  const json sahne = scenejson::oku(scenejson::sahneDizini() + "/2_levels.json");
  const json* lk = nullptr;
  scenejson::gez(sahne, [&](const json& o, const std::string&) {
    if (!lk) lk = bileşen(o, "LevelKontrol");
  });
  ASSERT_NE(lk, nullptr);
  const json& list = (*lk)["levelButonlari"];
  ASSERT_EQ(list.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE("level " + std::to_string(i + 1));
    const json* b = nesne(sahne, list[i].get<std::string>());
    ASSERT_NE(b, nullptr);
    const json& button = (*b)["button"];
    EXPECT_FALSE(button.value("interactable", true));
    ASSERT_EQ(button["onClick"].size(), 1u);
    EXPECT_EQ(button["onClick"][0].value("method", ""), "LevelYukle");
    EXPECT_EQ(button["onClick"][0].value("arg", 0), i + 1);
    const json& faces = (*b)["children"];
    ASSERT_GE(faces.size(), 2u);
    EXPECT_FALSE(faces[0].value("shown", true)) << "open face shown";
    EXPECT_TRUE(faces[1].value("shown", true)) << "lock face hidden";
    ASSERT_GE(faces[0]["children"].size(), 3u);
    EXPECT_TRUE(faces[0]["children"][2].contains("text")) << "no score label at child 2";
    bool kilit = false;
    scenejson::gez(json{{"objects", faces[1]["children"]}}, [&](const json& o, const std::string&) {
      if (o.contains("image") && o["image"].value("asset", "") == "kilit") kilit = true;
    });
    EXPECT_TRUE(kilit) << "the lock face has no padlock";
  }
}

}  // namespace
