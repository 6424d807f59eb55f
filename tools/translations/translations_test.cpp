// The translators' files as the build reads them: a PO file that does not read is refused
// with its line, a translation is held to the template (every text, translated, with the
// English placeholders), and the game's table holds what the files translate.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "po.hpp"

namespace {

using namespace translations;

const char* kHeader = "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";

// Each pair is the context, then the English text. The other fields keep their defaults, so these
// entries are untranslated, not fuzzy and without comments.
std::vector<Entry> template_of(std::vector<std::pair<std::string, std::string>> texts) {
  std::vector<Entry> out;
  for (auto& [ctx, id] : texts) {
    Entry e;
    e.context = ctx;
    e.id = id;
    out.push_back(e);
  }
  return out;
}

// Matches a part of a line, so a test can name just the words that matter. An empty list gives
// false, but an empty part would match the first line there is, so a caller with "" for none must
// test for that first.
bool any_has(const std::vector<std::string>& lines, const std::string& part) {
  for (const std::string& l : lines)
    if (l.find(part) != std::string::npos) return true;
  return false;
}

TEST(PoReading, EntriesWithContextsContinuationsEscapesAndFlags) {
  // The body holds three things that look like entries, but the one behind "#~" must give neither
  // an entry nor an error. The msgstr split over two lines must come back joined without a break,
  // "naran" and "ja" as "naranja".
  const PoFile po = read_po(std::string(kHeader) +
                                "#. a comment for translators\n"
                                "#: src/game/x.cpp:3\n"
                                "msgctxt \"colour set\"\n"
                                "msgid \"orange\"\n"
                                "msgstr \"naran\"\n"
                                "\"ja\"\n"
                                "\n"
                                "#, fuzzy\n"
                                "msgid \"say \\\"hi\\\"\"\n"
                                "msgstr \"di \\\"hola\\\"\\tya\"\n"
                                "\n"
                                "#~ msgid \"gone\"\n"
                                "#~ msgstr \"ido\"\n",
                            "es.po");
  // The message after << is evaluated only when the assertion fails, and then the list has a first
  // element to show.
  ASSERT_TRUE(po.errors.empty()) << po.errors.front();
  EXPECT_NE(po.header.find("charset=UTF-8"), std::string::npos);
  // Must stop the test on failure, as the lines below index entries 0 and 1. The header entry is
  // not among the two.
  ASSERT_EQ(po.entries.size(), 2u);
  EXPECT_EQ(po.entries[0].context, "colour set");
  EXPECT_EQ(po.entries[0].id, "orange");
  EXPECT_EQ(po.entries[0].text, "naranja");
  // The lines keep their "#." and "#:" marks and their order, so they can be written out again
  // unchanged.
  EXPECT_EQ(po.entries[0].comments, (std::vector<std::string>{"#. a comment for translators", "#: src/game/x.cpp:3"}));
  // A "#," line belongs to the entry after it: this one stays unmarked though the flag stands
  // right below it, and the second entry carries it.
  EXPECT_FALSE(po.entries[0].fuzzy);
  EXPECT_EQ(po.entries[1].id, "say \"hi\"");
  EXPECT_EQ(po.entries[1].text, "di \"hola\"\tya");
  EXPECT_TRUE(po.entries[1].fuzzy);
}

// These texts are read without kHeader, so the line numbers in the expected messages count from
// the first line of each case.
TEST(PoReading, MalformedFilesAreRefusedWithTheirLine) {
  struct Case {
    const char* text;
    const char* error;  // part of the message, with its line
  };
  const Case cases[] = {
      {"msgid \"a\"\nmsgstr \"b\n", "es.po:2: msgstr: a text must stand in double quotes"},
      {"msgid \"a\"\nmsgstr \"b\\q\"\n", "es.po:2: msgstr: unknown escape \\q"},
      {"msgid \"a\"\nmsgstr \"b\" \"c\"\n", "es.po:2: msgstr: a double quote inside a text"},
      {"msgid \"a\"\n\nmsgid \"b\"\nmsgstr \"c\"\n", "es.po:1: an entry without its msgstr"},
      {"msgstr \"c\"\n", "es.po:1: msgstr without its msgid"},
      {"msgid \"a\"\nmsgstr \"b\"\nmsgstr \"c\"\n", "es.po:3: a second msgstr"},
      {"msgid \"a\"\nmsgtxt \"b\"\n", "es.po:2: unknown keyword 'msgtxt'"},
      {"\"loose\"\n", "es.po:1: a text continued where no keyword came before it"},
      {"msgid \"a\"\nmsgstr \"b\"\n\nmsgid \"a\"\nmsgstr \"c\"\n", "es.po:4: \"a\" comes twice (first at line 1)"},
      {"msgid \"a\"\nmsgstr \"\xff\"\n", "es.po:1: a text that is not UTF-8"},
      {"msgid \"a\"\nmsgid_plural \"as\"\nmsgstr \"b\"\n", "es.po:3: a text with plural forms needs msgstr[N]"},
  };
  for (const Case& c : cases) {
    const PoFile po = read_po(c.text, "es.po");
    // Only the expected message is looked for, so further errors from the same text do not fail
    // the case. The failure text has to ask for an empty list first, because front() on an empty
    // vector is undefined.
    EXPECT_TRUE(any_has(po.errors, c.error)) << c.text << "\ngave: " << (po.errors.empty() ? "no error" : po.errors.front());
  }
}

TEST(PoCheck, EveryTextTranslatedWithTheEnglishPlaceholders) {
  // The four texts cover what check compares: a plain text, one with two placeholders, one with a
  // context and one with a single line break.
  const auto tmpl = template_of({{"", "play"}, {"", "{set} {number}"}, {"picture", "oink!"}, {"", "two\nlines"}});
  struct Case {
    const char* body;
    const char* fault;  // "" for none
    const char* gap;    // "" for none
  };
  // The first body is a complete translation, and each later one departs from it in one place, so
  // a finding can come only from that change. Placeholders in the messages are sorted, not in text
  // order: "{set} {number}" is listed as ({number}, {set}).
  const Case cases[] = {
      {"msgid \"play\"\nmsgstr \"jugar\"\n\nmsgid \"{set} {number}\"\nmsgstr \"{set} {number}\"\n\n"
       "msgctxt \"picture\"\nmsgid \"oink!\"\nmsgstr \"¡oinc!\"\n\nmsgid \"two\\nlines\"\nmsgstr \"dos\\nlíneas\"\n",
       "", ""},
      // Placeholders may change places, never names.
      {"msgid \"play\"\nmsgstr \"jugar\"\n\nmsgid \"{set} {number}\"\nmsgstr \"{number}. {set}\"\n\n"
       "msgctxt \"picture\"\nmsgid \"oink!\"\nmsgstr \"¡oinc!\"\n\nmsgid \"two\\nlines\"\nmsgstr \"dos\\nlíneas\"\n",
       "", ""},
      {"msgid \"play\"\nmsgstr \"jugar\"\n\nmsgid \"{set} {number}\"\nmsgstr \"{conjunto} {number}\"\n\n"
       "msgctxt \"picture\"\nmsgid \"oink!\"\nmsgstr \"¡oinc!\"\n\nmsgid \"two\\nlines\"\nmsgstr \"dos\\nlíneas\"\n",
       "must hold the same placeholders as the English ({number}, {set}), not {conjunto}, {number}", ""},
      {"msgid \"play\"\nmsgstr \"jugar\"\n\nmsgid \"{set} {number}\"\nmsgstr \"{set}\"\n\n"
       "msgctxt \"picture\"\nmsgid \"oink!\"\nmsgstr \"¡oinc!\"\n\nmsgid \"two\\nlines\"\nmsgstr \"dos\\nlíneas\"\n",
       "not {set}", ""},
      {"msgid \"play\"\nmsgstr \"jugar\"\n\nmsgid \"{set} {number}\"\nmsgstr \"{set} {number}\"\n\n"
       "msgctxt \"picture\"\nmsgid \"oink!\"\nmsgstr \"¡oinc!\"\n\nmsgid \"two\\nlines\"\nmsgstr \"dos líneas\"\n",
       "as many line breaks as the English (1)", ""},
      // The same English text without its context is another text.
      {"msgid \"play\"\nmsgstr \"jugar\"\n\nmsgid \"{set} {number}\"\nmsgstr \"{set} {number}\"\n\n"
       "msgid \"oink!\"\nmsgstr \"¡oinc!\"\n\nmsgid \"two\\nlines\"\nmsgstr \"dos\\nlíneas\"\n",
       "", "no translation of \"oink!\" (context \"picture\")"},
      {"msgid \"play\"\nmsgstr \"\"\n\nmsgid \"{set} {number}\"\nmsgstr \"{set} {number}\"\n\n"
       "msgctxt \"picture\"\nmsgid \"oink!\"\nmsgstr \"¡oinc!\"\n\nmsgid \"two\\nlines\"\nmsgstr \"dos\\nlíneas\"\n",
       "", "\"play\" is not translated yet"},
      {"#, fuzzy\nmsgid \"play\"\nmsgstr \"jugar\"\n\nmsgid \"{set} {number}\"\nmsgstr \"{set} {number}\"\n\n"
       "msgctxt \"picture\"\nmsgid \"oink!\"\nmsgstr \"¡oinc!\"\n\nmsgid \"two\\nlines\"\nmsgstr \"dos\\nlíneas\"\n",
       "", "\"play\" is marked fuzzy"},
  };
  for (const Case& c : cases) {
    const PoFile po = read_po(std::string(kHeader) + c.body, "es.po");
    const Findings f = check(tmpl, po, "es.po");
    // Looks at the first character, which is the terminator for "". A case without an expected
    // fault must then give no fault at all, so the cases for gaps also show that a missing, empty
    // or fuzzy text is no fault.
    if (*c.fault) {
      EXPECT_TRUE(any_has(f.faults, c.fault)) << c.body;
    } else {
      EXPECT_TRUE(f.faults.empty()) << c.body << "\n" << f.faults.front();
    }
    if (*c.gap) {
      EXPECT_TRUE(any_has(f.gaps, c.gap)) << c.body;
      // missing must agree with check: whether the text is absent, empty or fuzzy, exactly one of
      // the four template texts comes back.
      EXPECT_EQ(missing(tmpl, po).size(), 1u) << c.body;
    } else {
      EXPECT_TRUE(f.gaps.empty()) << c.body << "\n" << f.gaps.front();
    }
  }
}

TEST(PoCheck, AFileMustBeUtf8AndMayHoldTextsTheGameNoLongerHas) {
  const auto tmpl = template_of({{"", "play"}});
  // Has a header of its own instead of kHeader. The bytes are plain ASCII and would pass as UTF-8,
  // so the fault can come only from the charset the header declares.
  const PoFile latin = read_po("msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=ISO-8859-1\\n\"\n\nmsgid \"play\"\nmsgstr \"jugar\"\n", "es.po");
  EXPECT_TRUE(any_has(check(tmpl, latin, "es.po").faults, "charset=UTF-8"));
  const PoFile extra = read_po(std::string(kHeader) + "msgid \"play\"\nmsgstr \"jugar\"\n\nmsgid \"old\"\nmsgstr \"viejo\"\n", "es.po");
  const Findings f = check(tmpl, extra, "es.po");
  // A text the template lacks must not count against the translation; it turns up in the notes
  // alone.
  EXPECT_TRUE(f.faults.empty() && f.gaps.empty());
  EXPECT_TRUE(any_has(f.notes, "\"old\" is no text of the game"));
}

TEST(PoTemplate, LevelFilesGiveEachSetAndPictureNameOnceWithTheLevelsThatShowIt) {
  const auto dir = std::filesystem::temp_directory_path() / ("velmo_po_levels_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  std::filesystem::create_directories(dir);
  // The stream is a temporary, closed at the end of the statement, so the file is complete on disk
  // before level_texts reads it. The comment, the blank lines and the "tiempo" line must give
  // neither an entry nor an error.
  std::ofstream(dir / "red.txt") << "# comment\nset red\n\nlevel 1\nname: heart\ntiempo: 0\n\nlevel 2\nname: fire!\n";
  // Repeats "heart" from the other file, so three level names give only two picture entries.
  std::ofstream(dir / "purple.txt") << "set purple\nlevel 10\nname: heart\n";
  std::vector<std::string> errors;
  const std::vector<Entry> level = level_texts(dir, errors);
  // Removed before the first assertion, since a failing ASSERT leaves the test at once and the
  // directory would stay behind. The entries own their strings and no longer need the files.
  std::filesystem::remove_all(dir);
  EXPECT_TRUE(errors.empty());
  ASSERT_EQ(level.size(), 4u);  // purple, heart, red, fire! (files in name order)
  EXPECT_EQ(level[0].context, "colour set");
  EXPECT_EQ(level[0].id, "purple");
  EXPECT_EQ(level[1].context, "picture");
  EXPECT_EQ(level[1].id, "heart");
  EXPECT_EQ(level[1].comments.size(), 2u);  // purple 10 and red 1
  EXPECT_EQ(level[3].id, "fire!");

  // The code's texts first; a text in both keeps one entry.
  PoFile code;
  Entry play;
  play.id = "play";
  code.entries = {play};
  const std::vector<Entry> tmpl = make_template(code, level);
  // One text from the code and four from the levels.
  ASSERT_EQ(tmpl.size(), 5u);
  EXPECT_EQ(tmpl[0].id, "play");
  // Written and read again, the template is the same texts.
  const PoFile again = read_po(write_po(tmpl, "Content-Type: text/plain; charset=UTF-8\n", false), "t.pot");
  // The template is written with each msgstr empty, so this also shows that an untranslated entry
  // is no reading error.
  ASSERT_TRUE(again.errors.empty()) << again.errors.front();
  // Equal sizes keep the index of the loop below inside both lists.
  ASSERT_EQ(again.entries.size(), tmpl.size());
  for (std::size_t i = 0; i < tmpl.size(); ++i) {
    EXPECT_EQ(again.entries[i].context, tmpl[i].context);
    EXPECT_EQ(again.entries[i].id, tmpl[i].id);
  }
}

TEST(PoCompile, TheGamesTableHoldsEachLanguagesUsableTextsInLookUpOrder) {
  // Deliberately not in look-up order ("blue" stands before "score"), so the order checked below
  // must come from compile and not from the template.
  const auto tmpl = template_of({{"", "play"}, {"colour set", "blue"}, {"", "score"}, {"language name", "English"}, {"", "a \"b\"\\"}});
  const PoFile de = read_po(std::string(kHeader) +
                                "msgid \"score\"\nmsgstr \"Punkte\"\n\nmsgctxt \"colour set\"\nmsgid \"blue\"\nmsgstr \"blau\"\n\n"
                                "msgid \"play\"\nmsgstr \"\"\n\nmsgctxt \"language name\"\nmsgid \"English\"\nmsgstr \"Deutsch\"\n\n"
                                "msgid \"a \\\"b\\\"\\\\\"\nmsgstr \"ä \\\"b\\\"\\\\\"\n\nmsgid \"unused\"\nmsgstr \"nie\"\n",
                            "de.po");
  ASSERT_TRUE(de.errors.empty());
  const std::string cpp = compile(tmpl, {{"en", nullptr}, {"de", &de}});
  // English has no file and so an empty table. Its displayed name is the English text of the
  // "language name" entry, while German takes that entry's translation.
  EXPECT_NE(cpp.find("{\"en\", \"English\", {}}"), std::string::npos) << cpp;
  // Tables are numbered apart from the languages: English uses up no number, so German, second in
  // the list, gets kMessages0.
  EXPECT_NE(cpp.find("{\"de\", \"Deutsch\", kMessages0}"), std::string::npos) << cpp;
  // Ordered by context, then text; the untranslated and the unused left out; quotes and
  // backslashes escaped, other letters as they are.
  const std::size_t a = cpp.find("{\"\", \"a \\\"b\\\"\\\\\", \"ä \\\"b\\\"\\\\\"}"), score = cpp.find("{\"\", \"score\", \"Punkte\"}"),
                    blue = cpp.find("{\"colour set\", \"blue\", \"blau\"}"),
                    name = cpp.find("{\"language name\", \"English\", \"Deutsch\"}");
  // These four must stop the test. A text not found gives npos, the largest std::size_t, and a
  // missing last row would then pass the "less than" checks below.
  ASSERT_NE(a, std::string::npos) << cpp;
  ASSERT_NE(score, std::string::npos) << cpp;
  ASSERT_NE(blue, std::string::npos) << cpp;
  ASSERT_NE(name, std::string::npos) << cpp;
  // The context decides first and the empty one leads, so "score" comes before "blue" though b
  // sorts before s. Within the empty context the texts decide: "a ..." before "score".
  EXPECT_LT(a, score);
  EXPECT_LT(score, blue);
  EXPECT_LT(blue, name);
  // Searched with its quotes and over the whole source, so an untranslated text may not appear
  // even as a row with an empty translation.
  EXPECT_EQ(cpp.find("\"play\""), std::string::npos);
  EXPECT_EQ(cpp.find("unused"), std::string::npos);
  // Only the file's name counts: the directory and the extension fall away, and the underscore
  // becomes a hyphen.
  EXPECT_EQ(language_of("po/pt_BR.po"), "pt-BR");
}

TEST(PoPageTable, TheWebPagesOwnTextsAloneAsJsonTheGamesTableWithoutThem) {
  // One text of the game and five of the page; of those five, only two have a translation the page
  // can use.
  const auto tmpl = template_of({{"", "play"},
                                 {"web page", "Play again"},
                                 {"web page", "say \"hi\" \\ or\nnot\t"},
                                 {"web page", "Loading… {percent} %"},
                                 {"web page", "Try again"},
                                 {"web page", "Thanks for playing!"}});
  const PoFile de = read_po(std::string(kHeader) +
                                "msgid \"play\"\nmsgstr \"spielen\"\n\n"
                                // the file's order is not the table's: the template's is
                                "msgctxt \"web page\"\nmsgid \"say \\\"hi\\\" \\\\ or\\nnot\\t\"\nmsgstr \"sag \\\"hallo\\\" \\\\ oder\\nnicht\\t\"\n\n"
                                "msgctxt \"web page\"\nmsgid \"Play again\"\nmsgstr \"\"\n\n"
                                "msgctxt \"web page\"\nmsgid \"Loading… {percent} %\"\nmsgstr \"Lädt… {prozent} %\"\n\n"
                                "#, fuzzy\nmsgctxt \"web page\"\nmsgid \"Try again\"\nmsgstr \"Noch mal\"\n\n"
                                "msgctxt \"web page\"\nmsgid \"Thanks for playing!\"\nmsgstr \"Danke fürs Spielen!\"\n\n"
                                // the same English text in another context is not the page's
                                "msgid \"Try again\"\nmsgstr \"Nochmal\"\n",
                            "de.po");
  ASSERT_TRUE(de.errors.empty()) << de.errors.front();
  // Only what can stand in the English text's place: not the untranslated, the fuzzy, nor
  // one with other placeholders. Quotes, backslashes and control characters escaped, other
  // letters as they are.
  EXPECT_EQ(page_table(tmpl, de),
            "{\n"
            " \"say \\\"hi\\\" \\\\ or\\nnot\\u0009\": \"sag \\\"hallo\\\" \\\\ oder\\nnicht\\u0009\",\n"
            " \"Thanks for playing!\": \"Danke fürs Spielen!\"\n"
            "}\n");
  const PoFile none = read_po(std::string(kHeader) + "msgid \"play\"\nmsgstr \"spielen\"\n", "de.po");
  // With nothing to list, the table is still a valid JSON object, written on one line.
  EXPECT_EQ(page_table(tmpl, none), "{}\n");

  const std::string cpp = compile(tmpl, {{"en", nullptr}, {"de", &de}});
  EXPECT_NE(cpp.find("{\"\", \"play\", \"spielen\"}"), std::string::npos) << cpp;
  // Looks for the context's name, which would stand in the row of any page text that slipped into
  // the game's table.
  EXPECT_EQ(cpp.find("web page"), std::string::npos) << cpp;
}

}  // namespace
