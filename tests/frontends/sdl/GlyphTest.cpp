// Every character the game can put on screen has a glyph in the typeface the
// window uses: the questions and options of the four banks, every label of
// every scene in all four languages, and the house advert's words.

#if TRIVIA_TESTS_WINDOW
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "engine/ads/AdvertWords.h"
#include "frontends/sdl/Fonts.h"
#include "game/data/Banka.h"
#include "tests/support/Field.h"
#include "tests/support/TestGame.h"

namespace {

// Code points of UTF-8 text; a malformed byte comes out as U+FFFD.
std::vector<uint32_t> codePoints(const std::string& s) {
  std::vector<uint32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte's top bits give the sequence length: 0xC4 >> 5 is 6, so two bytes. A stray
    // continuation byte such as 0xB1 matches no pattern and gives 0.
    int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    // The second test catches a sequence cut off by the end of the string, which the loop below
    // would read past. Only one byte is skipped, so decoding resumes at the very next one.
    if (n == 0 || i + n > s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for two, three or four bytes. For
    // "ı", bytes C4 B1, that leaves 4, and 4 << 6 | 0x31 is U+0131.
    uint32_t cp = n == 1 ? c : c & (0x7F >> n);
    for (int k = 1; k < n; ++k) cp = cp << 6 | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(cp);
    i += n;
  }
  return out;
}

std::vector<std::string> everyText() {
  std::vector<std::string> texts;
  for (int dil = 1; dil <= 4; ++dil) {
    auto bank = bankaYukle(dil);
    // ASSERT_TRUE cannot be used in a function that returns a value, so a missing bank is recorded
    // as a failure and skipped before it is dereferenced.
    EXPECT_TRUE(bank) << "no bank for " << dil;
    if (!bank) continue;
    texts.insert(texts.end(), bank->sorular.begin(), bank->sorular.end());
    texts.insert(texts.end(), bank->cevaplar.begin(), bank->cevaplar.end());
  }
  for (int l = 0; l < eng::kLanguageCount; ++l) {
    const auto& w = eng::ads::advertWords(static_cast<eng::Language>(l));
    for (const char* t : {w.tag, w.tagline, w.play, w.rewardIn, w.unit, w.earned}) texts.push_back(t);
  }
  texts.push_back(eng::ads::kAdvertTitle);
  texts.push_back(eng::ads::kAdvertClose);
  for (auto& card : eng::ads::kAdvertCards) texts.push_back(std::string(card.rank) + card.suit);

  TestGame g;
  // Written before start, so that the menu finds a stored language and does not go to the language
  // choice.
  g.store().write("dil", 2);
  g.start();
  for (int i = 0; i < g.engine().sceneCount(); ++i) {
    g.load(i);
    g.engine().forEachObject([&](eng::Object& o) {
      if (o.text()) texts.push_back(o.text()->text);
      // An object's text holds one language at a time; reading the four fields covers the others
      // without loading each scene once per language.
      if (eng::Component* lang = o.component("UILang"))
        for (const char* field : {"EN", "ES", "FR", "TR"})
          texts.push_back(testsupport::field<std::string>(*lang, field));
    });
  }
  return texts;
}

TEST(Glyphs, EveryTextOfTheGameHasItsGlyphs) {
  ASSERT_TRUE(TTF_WasInit() || TTF_Init() == 0) << TTF_GetError();
  const window::FontFiles files = window::findFonts();
  ASSERT_FALSE(files.regular.empty()) << "no typeface found " << files.note;
  std::vector<std::string> faces{files.regular};
  // The bold face is a separate file and may lack glyphs the regular one has, so it is checked on
  // its own when there is one.
  if (!files.bold.empty()) faces.push_back(files.bold);

  const auto texts = everyText();
  // With few or no texts the loop below would find nothing missing and pass, so the amount
  // gathered is checked first.
  ASSERT_GT(texts.size(), 400u) << "the banks and scenes were not all read";
  for (const auto& file : faces) {
    TTF_Font* font = TTF_OpenFont(file.c_str(), 32);
    ASSERT_NE(font, nullptr) << file << ": " << TTF_GetError();
    std::set<uint32_t> missing;
    std::string example;
    for (const auto& t : texts)
      for (uint32_t cp : codePoints(t)) {
        // A newline breaks the line and is not drawn, so it needs no glyph.
        if (cp == '\n') continue;
        // insert().second is true only the first time, so each missing character is reported once
        // per face, with the first text that uses it.
        if (!TTF_GlyphIsProvided32(font, cp) && missing.insert(cp).second) {
          char hex[16];
          std::snprintf(hex, sizeof hex, "U+%04X", cp);
          example += std::string(" ") + hex + " in \"" + t + "\"";
        }
      }
    EXPECT_TRUE(missing.empty()) << file << " lacks" << example;
    TTF_CloseFont(font);
  }
}

}  // namespace
#endif
