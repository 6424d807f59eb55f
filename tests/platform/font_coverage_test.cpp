// Every letter of every language the game speaks is in the game's own font: a text in a
// letter the font lacks shows an empty box, in any language, on any screen.
#include <gtest/gtest.h>
#include <SDL.h>
#include <SDL_ttf.h>

#include <set>
#include <string>

#include "engine/core/resources.hpp"
#include "engine/core/text_checks.hpp"
#include "engine/widgets/font.hpp"
#include "game/assets.hpp"
#include "game/language/language.hpp"

namespace {

TEST(FontCoverage, TheGamesFontDrawsEveryLetterOfEveryLanguage) {
  game::ensure_assets();
  auto bytes = engine::resources::find(engine::kDefaultFont);
  ASSERT_TRUE(bytes) << "the game's font is embedded";
  ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
  TTF_Font* font = TTF_OpenFontRW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1, 32);
  ASSERT_NE(font, nullptr) << TTF_GetError();
  int letters = 0;
  for (const engine::Translation& language : game::languages()) {
    std::set<char32_t> lacking;
    auto check = [&](std::string_view text) {
      for (std::string_view c : engine::utf8_characters(text)) {
        const char32_t cp = engine::code_point(c);
        EXPECT_NE(cp, 0xFFFDu) << language.code << ": \"" << text << "\" is not UTF-8";
        if (cp > 0xFFFF || !TTF_GlyphIsProvided(font, static_cast<Uint16>(cp))) lacking.insert(cp);
        ++letters;
      }
    };
    check(language.name);
    for (const engine::Message& m : language.messages) check(m.text);
    for (char32_t cp : lacking) ADD_FAILURE() << language.code << ": the font has no U+" << std::hex << static_cast<unsigned>(cp);
  }
  EXPECT_GT(letters, 10000) << "every language's texts were read";
  TTF_CloseFont(font);
  TTF_Quit();
}

}  // namespace
