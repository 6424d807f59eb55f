// The player's language: how a system's tag finds one of the game's languages, which one
// the game speaks (the command line, the choice kept in the settings, the system's locale,
// English), the language screen by touch and by keys, and the screens' texts in it, while
// what scripts read stays English.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/translation.hpp"
#include "engine/io/atomic_file.hpp"
#include "engine/widgets/label.hpp"
#include "game/language/language.hpp"
#include "game/levels/catalogue.hpp"
#include "game/state/global.hpp"
#include "game/state/settings.hpp"
#include "game/ui/paths.hpp"
#include "support/game_run.hpp"
#include "support/harness.hpp"

namespace {

using engine::Translation;
using testing_support::GameRun;

// An empty result stands for no tag. What follows a dot or an at sign is dropped, underscores
// become hyphens and letters go lower case, so "sr_RS@latin" gives "sr-rs". A spelling with an
// empty part, as in "de_" or "de__DE", is refused whole instead of being cut back to "de".
TEST(LanguageTags, SystemsSpellingsBecomeOneTagAndTheCLocaleNone) {
  const std::pair<const char*, const char*> cases[] = {
      {"de", "de"},           {"de_DE.UTF-8", "de-de"},    {"pt_BR", "pt-br"},   {"PT-br", "pt-br"},
      {"sr_RS@latin", "sr-rs"}, {"fr_FR.ISO-8859-1", "fr-fr"}, {"zh-Hant-TW", "zh-hant-tw"},
      {"C", ""},              {"POSIX", ""},               {"C.UTF-8", ""},      {"", ""},
      {"de_", ""},            {"_DE", ""},                 {"de__DE", ""},       {"d", ""},
      {"deutsch", ""},        {"x-klingon", ""},           {"de DE", ""},        {"1a", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(engine::normal_tag(in), out) << in;
}

TEST(LanguageTags, ATagFindsItsLanguageElseTheSameLanguageOfAnotherCountry) {
  // The order of this table matters: "pt" and "pt_AO" have no exact entry and take the first
  // Portuguese one, pt-BR. An exact tag still wins over that order, so "pt-pt" finds pt-PT
  // although pt-BR stands before it.
  const Translation langs[] = {{"en", "English", {}}, {"de", "Deutsch", {}}, {"pt-BR", "Português (Brasil)", {}}, {"pt-PT", "Português", {}}};
  const std::pair<const char*, const char*> cases[] = {
      {"de", "de"},       {"de_AT.UTF-8", "de"}, {"en_GB", "en"}, {"pt_BR.UTF-8", "pt-BR"}, {"pt-pt", "pt-PT"},
      {"pt", "pt-BR"},    {"pt_AO", "pt-BR"},    {"fr_FR", ""},   {"C", ""},                {"", ""},
  };
  for (const auto& [wanted, code] : cases) {
    // No match is a null pointer, written as "" in the table. The code that comes back has the
    // table's own spelling, "pt-BR", not the lower case form used for comparing.
    const Translation* t = engine::match_language(langs, wanted);
    EXPECT_EQ(t ? std::string(t->code) : "", code) << wanted;
  }
  // The player's languages in their order: the first the game speaks wins.
  const std::vector<std::string> browser{"ja", "fr-CA", "de-CH", "en"};
  ASSERT_NE(engine::first_match(langs, browser), nullptr);
  // Neither "ja" nor "fr-CA" has an entry in this table, so "de-CH" decides through plain "de".
  // The exact "en" comes later in the player's list and loses: the player's order counts for more
  // than how closely a tag fits.
  EXPECT_EQ(engine::first_match(langs, browser)->code, "de");
  EXPECT_EQ(engine::first_match(langs, std::vector<std::string>{"ja", "ko"}), nullptr);
}

TEST(LanguageTags, TheLocaleIsLcAllThenLcMessagesThenLang) {
  struct Case {
    const char *lc_all, *lc_messages, *lang;
    std::vector<std::string> wanted;
  };
  // Each row gives the three variables and the one value that must come out, spelled as it was
  // set: nothing is normalised at this step. A null pointer is a variable that is not set, and
  // with all three unset the list is empty.
  const Case cases[] = {
      {nullptr, nullptr, "de_DE.UTF-8", {"de_DE.UTF-8"}},
      {nullptr, "fr_FR", "de_DE", {"fr_FR"}},
      {"it_IT", "fr_FR", "de_DE", {"it_IT"}},
      {"", "", "nl_NL", {"nl_NL"}},  // set but empty counts as not set
      {"C", "fr_FR", "de_DE", {"C"}},  // C wins, and speaks English
      {nullptr, nullptr, nullptr, {}},
  };
  for (const Case& c : cases) {
    // Stands in for the process environment, so the test does not depend on the machine it runs
    // on. Reading a further variable would bring "xx_XX" into the result and fail the comparison.
    auto env = [&](const char* name) -> const char* {
      if (std::string(name) == "LC_ALL") return c.lc_all;
      if (std::string(name) == "LC_MESSAGES") return c.lc_messages;
      if (std::string(name) == "LANG") return c.lang;
      return "xx_XX";  // no other variable is read
    };
    EXPECT_EQ(engine::languages_from_environment(env), c.wanted);
  }
}

TEST(Translations, ATextIsFoundByItsContextAndEnglishElseStaysEnglish) {
  // In look-up order: by context, then by English text.
  const engine::Message messages[] = {{"", "orange", "Orange (Frucht)"}, {"", "play", "spielen"}, {"colour set", "orange", "Orange"}};
  const Translation de{"de", "Deutsch", messages};
  EXPECT_EQ(de.get("", "play"), "spielen");
  EXPECT_EQ(de.get("colour set", "orange"), "Orange");
  // The same English word may have one text for each context: "orange" is the fruit here and the
  // colour in the line above.
  EXPECT_EQ(de.get("", "orange"), "Orange (Frucht)");
  // "play" is known only under the empty context, and a named context does not fall back to that
  // one, so the English comes back.
  EXPECT_EQ(de.get("picture", "play"), "play");
  EXPECT_EQ(de.get("", "score"), "score");
  // The text from get alone cannot tell a missing entry from a translation equal to the English;
  // has can.
  EXPECT_FALSE(de.has("", "score"));

  // Places are filled by name and not by position, so a translation may turn their order round, as
  // the next line does. A name without a value and a lone brace stay in the text as they are.
  EXPECT_EQ(engine::fill("{set} {number}", {{"set", "Rot"}, {"number", "7"}}), "Rot 7");
  EXPECT_EQ(engine::fill("{number}. {set}", {{"set", "Rot"}, {"number", "7"}}), "7. Rot");
  EXPECT_EQ(engine::fill("{set} {what} {", {{"set", "Rot"}}), "Rot {what} {");
}

TEST(Translations, EveryLanguageIsInLookUpOrderAndNamesEverySetAndEveryPicture) {
  const auto langs = game::languages();
  // Must stop the test on failure, since front() below needs a list that is not empty.
  ASSERT_GE(langs.size(), 9u) << "English and at least eight translations";
  EXPECT_EQ(langs.front().code, "en");
  EXPECT_TRUE(langs.front().messages.empty());
  for (const char* code : {"es", "fr", "de", "it", "pt-BR", "nl", "pl", "ru"}) EXPECT_NE(game::find_language(code), nullptr) << code;
  // English is left out: its message table is empty, so has would fail for each set and picture.
  for (const Translation& t : langs.subspan(1)) {
    SCOPED_TRACE(std::string(t.code));
    EXPECT_NE(t.name, "English");
    // Starts at the second message to compare each with the one before it; a table of one message
    // or none has nothing to compare.
    for (std::size_t i = 1; i < t.messages.size(); ++i) {
      const auto& a = t.messages[i - 1];
      const auto& b = t.messages[i];
      // The order is strict, context first and then English text, so an entry given twice fails
      // just as one out of place does.
      EXPECT_TRUE(a.context < b.context || (a.context == b.context && a.id < b.id)) << a.id << " / " << b.id;
    }
    for (std::string_view key : game::kFamilies) EXPECT_TRUE(t.has(game::kSetContext, key)) << key;
    for (std::string_view key : game::kFamilies)
      for (int n = 1; n <= 25; ++n) {
        // Not every number need have a picture in every set; those without a record are passed
        // over.
        if (const game::LevelRecord* rec = game::find_level(key, n)) {
          EXPECT_TRUE(t.has(game::kPictureContext, rec->name)) << rec->name;
        }
      }
  }
}

TEST(PlayerLanguage, TheCommandLineThenTheSettingsThenTheSystemThenEnglish) {
  using From = game::Translator::From;
  struct Case {
    const char* forced;
    const char* chosen;
    std::vector<std::string> system;
    const char* code;
    From from;
  };
  // The columns are the command line, the kept choice, the system's list, then the expected code
  // and its source. A source that names no language of the game is skipped, not an error: with
  // {"ja", "pt"} the first is passed over and "pt" gives pt-BR, still counted as the system's. "C"
  // gives English as the fallback, as an empty list does.
  const Case cases[] = {
      {"", "", {}, "en", From::fallback},
      {"", "", {"C"}, "en", From::fallback},
      {"", "", {"ja_JP.UTF-8"}, "en", From::fallback},
      {"", "", {"fr_CA.UTF-8"}, "fr", From::system},
      {"", "", {"ja", "pt"}, "pt-BR", From::system},
      {"", "ru", {"fr_FR"}, "ru", From::settings},
      {"", "en", {"fr_FR"}, "en", From::settings},  // English chosen beats a French system
      {"", "xx", {"fr_FR"}, "fr", From::system},    // a choice the game cannot speak is none
      {"de", "ru", {"fr_FR"}, "de", From::command_line},
      {"pt_BR", "", {}, "pt-BR", From::command_line},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.forced) + " / " + c.chosen + " / " + (c.system.empty() ? "" : c.system.front()));
    const game::Translator t(c.forced, c.chosen, c.system);
    EXPECT_EQ(t.language().code, c.code);
    EXPECT_EQ(t.from(), c.from);
  }
}

TEST(SettingsFile, TheLanguageChoiceIsKeptBesideTheNumbersOnlyOnceMade) {
  game::SettingValues v;
  v.numbers = true;
  EXPECT_EQ(game::settings_to_text(v), "{\"numeros\":true}\n") << "a file without a choice stays as it always was";
  v.language = "pt-BR";
  // Compared as parsed JSON, so the order of the two keys in the file does not matter.
  EXPECT_EQ(nlohmann::json::parse(game::settings_to_text(v)), nlohmann::json({{"numeros", true}, {"language", "pt-BR"}}));
  const game::SettingValues back = game::settings_from_text(game::settings_to_text(v));
  EXPECT_TRUE(back.numbers);
  EXPECT_EQ(back.language, "pt-BR");

  struct Case {
    const char* text;
    const char* language;
    bool numbers;
  };
  // The two keys fail differently. A language that is no text or is too long is dropped alone and
  // the numbers setting survives; a missing or wrongly typed "numeros" throws away the whole
  // object, a good "de" included.
  const Case cases[] = {
      {"{\"numeros\":false,\"language\":\"de\"}", "de", false},
      {"{\"numeros\":true}", "", true},
      {"{\"numeros\":true,\"language\":7}", "", true},
      {"{\"numeros\":true,\"language\":null}", "", true},
      {"{\"numeros\":true,\"language\":\"a-very-long-text-that-is-no-language-tag\"}", "", true},
      {"{\"language\":\"de\"}", "", false},  // not our object: the defaults
      {"{\"numeros\":\"yes\",\"language\":\"de\"}", "", false},
      {"{\"numeros\":true,\"language\":\"de\"", "", false},  // cut short
  };
  for (const Case& c : cases) {
    const game::SettingValues r = game::settings_from_text(c.text);
    EXPECT_EQ(r.language, c.language) << c.text;
    EXPECT_EQ(r.numbers, c.numbers) << c.text;
  }
}

// Null when no scene is open. The label belongs to the current scene, so look it up again after a
// change of screen instead of keeping the pointer.
const engine::Label* label_at(GameRun& r, const char* path) {
  const engine::Element* scene = r.app.current_scene();
  return scene ? scene->get_as<engine::Label>(path) : nullptr;
}

// A missing label gives a text with its path in it, so the comparison fails with a readable
// message instead of reading through a null pointer.
std::string text_at(GameRun& r, const char* path) {
  const engine::Label* l = label_at(r, path);
  return l ? l->text() : "<no label " + std::string(path) + ">";
}

TEST(LanguageScreen, ATapSpeaksTheLanguageAtOnceAndEveryStartAfter) {
  testing_support::TempDir dir;
  game::StartOptions start;
  // Both starts are given this same German system, so Russian at the second one can only come from
  // the settings file.
  start.system_languages = {"de_DE.UTF-8"};
  {
    // The inner block ends this run before the next one starts on the same directory; what carries
    // over is what was written there.
    GameRun r(dir.path, 720, 1280, start);
    EXPECT_EQ(r.state()["language"], (nlohmann::json{{"code", "de"}, {"name", "Deutsch"}, {"from", "system"}}));
    EXPECT_EQ(text_at(r, "contenido/jugar/Label"), "spielen");
    r.tap("language");
    ASSERT_EQ(r.screen(), "Languages");
    const nlohmann::json list = r.state()["languages"];
    ASSERT_EQ(list.size(), game::languages().size());
    // Exactly the spoken language is ticked: the test fails on a missing tick as well as on one
    // too many.
    for (const auto& l : list) EXPECT_EQ(l["ticked"].get<bool>(), l["code"] == "de") << l;
    r.tap("ru");
    r.d.frames(1);
    ASSERT_EQ(r.screen(), "Main");
    EXPECT_EQ(r.state()["language"]["code"], "ru");
    EXPECT_EQ(r.state()["language"]["from"], "settings");
    EXPECT_EQ(text_at(r, "contenido/jugar/Label"), "играть");
    EXPECT_EQ(text_at(r, "contenido/lema"), "заполни каждую клетку её цветом");
    auto file = engine::io::read_file(dir.path / game::kSettingsFile, 4096);
    ASSERT_TRUE(file);
    // The numbers setting was never touched, yet it is written with the choice: a file without
    // "numeros" would be read back as the defaults and lose the language.
    EXPECT_EQ(nlohmann::json::parse(*file), nlohmann::json({{"numeros", false}, {"language", "ru"}}));
  }
  // The next start speaks it, whatever the system says.
  GameRun again(dir.path, 720, 1280, start);
  EXPECT_EQ(again.state()["language"]["code"], "ru");
  EXPECT_EQ(again.state()["language"]["from"], "settings");
  EXPECT_EQ(text_at(again, "contenido/jugar/Label"), "играть");
}

// Tab until the ring is on `name` (on the screen `screen`), then presses it with `key`.
void tab_to_and_press(GameRun& r, const char* screen, const char* name, engine::Key key) {
  // At most 16 presses of Tab, so a name that is never reached ends the loop without an error;
  // callers check the screen afterwards. The press is expected to change the screen, which ends
  // the loop too.
  for (int i = 0; i < 16 && r.screen() == screen; ++i) {
    r.d.key(engine::InputEvent::of_key(engine::Key::tab));
    const nlohmann::json focus = r.state()["focus"];
    // The focus may be no object, and looking up a key in it would then throw, so its kind is
    // tested first.
    if (focus.is_object() && focus["name"] == name) {
      r.d.key(engine::InputEvent::of_key(key));
      r.d.frames(2);
    }
  }
}

TEST(LanguageScreen, TheKeysReachAndChooseALanguage) {
  testing_support::TempDir dir;
  GameRun r(dir.path);
  tab_to_and_press(r, "Main", "language", engine::Key::enter);
  ASSERT_EQ(r.screen(), "Languages") << "the globe is reached by Tab and pressed by Enter";
  // Space here and Enter above, so both keys are seen to press a focused button.
  tab_to_and_press(r, "Languages", "fr", engine::Key::space);
  ASSERT_EQ(r.screen(), "Main");
  EXPECT_EQ(r.state()["language"]["code"], "fr");
  EXPECT_EQ(text_at(r, "contenido/jugar/Label"), "jouer");
}

TEST(ShownTexts, ThePlayerReadsTheLanguageWhereScriptsReadEnglish) {
  testing_support::TempDir dir;
  game::StartOptions start;
  start.language = "de";
  GameRun r(dir.path, 720, 1280, start);
  EXPECT_EQ(r.state()["language"]["from"], "command line");

  // The back notice.
  r.d.back(engine::BackFrom::escape);
  // "text" is the English that scripts read, "shown" is what the player sees; the level's name and
  // the results' label below are paired the same way.
  EXPECT_EQ(r.state()["guard"]["text"], "press Esc again to leave the game");
  EXPECT_EQ(r.state()["guard"]["shown"], "noch einmal Esc zum Beenden");
  // Longer than the second the notice lasts, so the guard is disarmed before the taps go on.
  r.d.wait(1.5);

  // The colour sets: the rainbow's letters one a label, the captions, the title.
  r.tap("jugar");
  ASSERT_EQ(r.screen(), "Colores");
  EXPECT_EQ(text_at(r, "contenido/titulo"), "Farben");
  EXPECT_EQ(text_at(r, "contenido/red/nombre"), "Rot");
  EXPECT_EQ(text_at(r, "contenido/rainbow/nombre"), "alle Farben");
  std::string letters;
  // If the box is missing, letters stays empty and the comparison below fails. The ten letters of
  // "Regenbogen" against seven in "rainbow" show that the labels follow the translated word. A
  // child that is not a label would throw in the cast.
  if (const engine::Element* labels = r.app.current_scene()->get("contenido/rainbow/Labels"))
    for (const auto& c : labels->children()) letters += dynamic_cast<const engine::Label&>(*c).text();
  EXPECT_EQ(letters, "Regenbogen");

  // The level choice, a level's name at its end, and the results' title.
  r.tap("red");
  EXPECT_EQ(text_at(r, "contenido/LevelBox/Label"), "Rot");
  EXPECT_EQ(text_at(r, "contenido/LevelBox/lema"), "wähle ein Bild");
  r.tap("2");
  ASSERT_EQ(r.screen(), "Game");
  EXPECT_EQ(text_at(r, "CPuntuacion/Marcador/caption_movimientos"), "Züge");
  const nlohmann::json name = r.state()["game"]["nombre_fin"];
  EXPECT_EQ(name["text"], "candy cane");
  EXPECT_EQ(name["shown"], "Zuckerstange");

  game::Global* g = game::global(r.app);
  // The results screen is opened directly, without playing the level, so its figures are set by
  // hand first. The set and number in its label, "red 2", come from the taps above.
  g->total_squares = 10;
  g->moves = 10;
  ASSERT_TRUE(r.app.change_scene(game::layouts::kResultsScreen));
  r.d.frames(2);
  EXPECT_EQ(r.state()["perder"]["label"], "red 2");
  EXPECT_EQ(r.state()["perder"]["label_shown"], "Rot 2");
  EXPECT_EQ(text_at(r, "LevelBox/puntos/caption"), "Effizienz");
}

}  // namespace
