// The game binary seen from a shell: every mistake on the command line or in a script
// ends with exit code 2 and one clear message on standard error that names the problem
// (and the script line), never with a crash; the informational options work.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/harness.hpp"
#include "support/run_binary.hpp"

namespace fs = std::filesystem;
using testing_support::RunResult;
using testing_support::run_binary;
using testing_support::RunOptions;
using testing_support::TempDir;
using testing_support::lines_of;

namespace {

// A refused run: code 2, no signal, the message on stderr, nothing half-done on stdout.
void expect_refused(const RunResult& r, const std::string& says, const std::string& what) {
  // These are expectations rather than assertions, so a run that fails one of them still reports
  // the others. A signal is checked apart from the exit code to make a crash plain in the output.
  EXPECT_FALSE(r.crashed()) << what << "\n" << r.describe();
  EXPECT_TRUE(r.exited_with(2)) << what << "\n" << r.describe();
  EXPECT_NE(r.err.find(says), std::string::npos) << what << ": stderr should say '" << says << "'\n" << r.describe();
}

}  // namespace

// Runs each row as a process of its own and looks for the row's text anywhere in standard error. A
// row may therefore quote just the part of the message that matters, such as the range and the
// refused value.
TEST(CommandLine, MistakesExitWithTwoAndSayWhatIsWrong) {
  // The directory must outlive the loop: some rows name it, once as a data directory, once as the
  // parent of a script that does not exist and once as the script itself.
  TempDir dir;
  const std::string data = dir.path.string();
  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  // Many rows sit just outside a limit. Levels 0 and 26 frame the range 1 to 25, window sides of
  // 99 and 8193 frame 100 to 8192, and 18446744073709551616 is one more than the largest 64-bit
  // seed. The width 4294967836 is 2^32 + 540, so cutting it to 32 bits would give a valid 540.
  // Values such as 1e300 fit a double but no integer type, where a plain conversion would be
  // undefined. 2027 is no leap year, so its February has no 29th day.
  const Case cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"-x"}, "unknown option '-x'"},
      {{"headless"}, "unknown option 'headless'"},
      {{"--help=yes"}, "unknown option '--help=yes'"},
      {{"--script"}, "--script needs a file name"},
      {{"--data-dir"}, "--data-dir needs a directory"},
      {{"--data-dir", ""}, "--data-dir needs a directory"},
      {{"--level"}, "--level needs a colour set and a level number"},
      {{"--level", "red"}, "--level needs a colour set and a level number"},
      {{"--level", "red", "0"}, "level number must be a whole number from 1 to 25: '0'"},
      {{"--level", "red", "26"}, "from 1 to 25: '26'"},
      {{"--level", "red", "-1"}, "from 1 to 25: '-1'"},
      {{"--level", "red", "x"}, "from 1 to 25: 'x'"},
      {{"--level", "red", "7.5"}, "from 1 to 25: '7.5'"},
      {{"--level", "red", ""}, "from 1 to 25: ''"},
      {{"--level", "red", "nan"}, "from 1 to 25: 'nan'"},
      {{"--level", "red", "1e999"}, "from 1 to 25: '1e999'"},
      {{"--level", "red", "1e300"}, "from 1 to 25: '1e300'"},
      {{"--level", "red", "-9.3e18"}, "from 1 to 25: '-9.3e18'"},
      {{"--level", "grey", "3"}, "unknown colour set 'grey'"},
      {{"--level", "RED", "3"}, "unknown colour set 'RED'"},
      {{"--level", "monochrome", "1"}, "unknown colour set 'monochrome'"},  // a family without levels
      {{"--level", "3", "red"}, "from 1 to 25: 'red'"},
      // Whole numbers are plain digits, as in the level files.
      {{"--level", "red", "1e1"}, "from 1 to 25: '1e1'"},
      {{"--level", "red", "10.0"}, "from 1 to 25: '10.0'"},
      {{"--level", "red", "0010"}, "from 1 to 25: '0010'"},
      {{"--level", "red", "+10"}, "from 1 to 25: '+10'"},
      {{"--level", "red", " 10"}, "from 1 to 25: ' 10'"},
      {{"--level", "red", "-0"}, "from 1 to 25: '-0'"},
      {{"--seed"}, "--seed needs a whole number from 0"},
      {{"--seed", "-1"}, "--seed needs a whole number from 0"},
      {{"--seed", "abc"}, "--seed needs a whole number from 0"},
      {{"--seed", "1.5"}, "--seed needs a whole number from 0"},
      {{"--seed", "inf"}, "--seed needs a whole number from 0"},
      {{"--seed", "1e30"}, "--seed needs a whole number from 0"},
      {{"--seed", "99999999999999999999"}, "--seed needs a whole number from 0: '99999999999999999999'"},
      {{"--seed", "18446744073709551616"}, "--seed needs a whole number from 0: '18446744073709551616'"},  // 2^64
      {{"--seed", "1e3"}, "--seed needs a whole number from 0: '1e3'"},
      {{"--seed", "7.0"}, "--seed needs a whole number from 0: '7.0'"},
      {{"--seed", "007"}, "--seed needs a whole number from 0: '007'"},
      {{"--seed", "-0"}, "--seed needs a whole number from 0: '-0'"},
      {{"--window"}, "--window needs a size like 540x960"},
      {{"--window", "big"}, "--window needs a size like 540x960"},
      {{"--window", "540"}, "--window needs a size like 540x960"},
      {{"--window", "540x"}, "--window needs a size like 540x960"},
      {{"--window", "x960"}, "--window needs a size like 540x960"},
      {{"--window", "0x0"}, "--window needs a size like 540x960"},
      {{"--window", "99x960"}, "--window needs a size like 540x960"},
      {{"--window", "540x8193"}, "--window needs a size like 540x960"},
      {{"--window", "-540x960"}, "--window needs a size like 540x960"},
      {{"--window", "540x960x2"}, "--window needs a size like 540x960"},
      {{"--window", "540x960px"}, "--window needs a size like 540x960"},
      {{"--window", "540.5x960"}, "--window needs a size like 540x960"},
      {{"--window", "4294967836x960"}, "--window needs a size like 540x960"},  // 540 after wrapping
      {{"--window", "99999999999x960"}, "--window needs a size like 540x960"},
      {{"--window", "0540x960"}, "--window needs a size like 540x960: '0540x960'"},
      {{"--window", "540x+960"}, "--window needs a size like 540x960: '540x+960'"},
      {{"--window", "540x9.6e2"}, "--window needs a size like 540x960: '540x9.6e2'"},
      {{"--pixel-density"}, "--pixel-density needs a whole number from 1 to 4"},
      {{"--pixel-density", "0"}, "--pixel-density needs a whole number from 1 to 4: '0'"},
      {{"--pixel-density", "5"}, "--pixel-density needs a whole number from 1 to 4: '5'"},
      {{"--pixel-density", "1.5"}, "--pixel-density needs a whole number from 1 to 4: '1.5'"},
      {{"--pixel-density", "two"}, "--pixel-density needs a whole number from 1 to 4: 'two'"},
      {{"--headless"}, "--headless needs --script"},
      {{"--real-clock"}, "--real-clock needs --script"},
      {{"--real-clock", "--level", "red", "1"}, "--real-clock needs --script"},
      {{"--headless", "--data-dir", data}, "--headless needs --script"},
      {{"--headless", "--script", data + "/no-such-script.txt"}, "cannot read script '" + data + "/no-such-script.txt'"},
      {{"--headless", "--script", data}, "cannot read script '" + data + "'"},  // a directory
      {{"--dump-levels", "--bogus"}, "unknown option '--bogus'"},
      {{"--language"}, "--language needs a language code (en, de, es, fr, it, nl, pl, pt-BR, ru)"},
      {{"--language", "xx"}, "--language: the game does not speak 'xx' (it speaks en, de,"},
      {{"--language", "C"}, "--language: the game does not speak 'C'"},
      {{"--language", ""}, "--language: the game does not speak ''"},
      {{"--language", "deutsch"}, "--language: the game does not speak 'deutsch'"},
      {{"--date"}, "--date needs a day of the calendar like 2027-01-05"},
      {{"--date", "today"}, "--date needs a day of the calendar like 2027-01-05: 'today'"},
      {{"--date", "2027-02-29"}, "like 2027-01-05: '2027-02-29'"},
      {{"--date", "2027-1-5"}, "like 2027-01-05: '2027-1-5'"},
      {{"--date", "05.01.2027"}, "like 2027-01-05: '05.01.2027'"},
      {{"--date", "0000-01-01"}, "like 2027-01-05: '0000-01-01'"},
  };
  for (const Case& c : cases) {
    std::string what = "velmo-pilvex";
    // The quotes keep an empty argument, or one with a leading blank, visible in a failure
    // message.
    for (const auto& a : c.args) what += " '" + a + "'";
    RunOptions o;
    o.timeout = std::chrono::seconds(20);  // a wrongly accepted line starts a window and never ends
    RunResult r = run_binary(c.args, o);
    expect_refused(r, c.says, what);
    // Asked of every refusal in this table, in addition to the row's own text.
    EXPECT_NE(r.err.find("--help"), std::string::npos) << what << ": points to --help\n" << r.err;
    EXPECT_TRUE(r.out.empty()) << what << ": nothing on stdout\n" << r.out;
  }
}

TEST(CommandLine, HelpListsEveryOptionAndExitsZero) {
  // The first element spells out its type so that the loop can deduce one; the bare braces after
  // it convert to the same type. The last row shows that --help is still answered when it follows
  // another valid option.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--help"}, {"-h"}, {"--seed", "3", "--help"}}) {
    RunResult r = run_binary(args);
    ASSERT_TRUE(r.exited_with(0)) << r.describe();
    EXPECT_TRUE(r.err.empty()) << r.err;
    // The list is kept by hand: a new option is held to this check once its name is added here.
    for (const char* option : {"--headless", "--script", "--real-clock", "--data-dir", "--level", "--seed", "--date", "--window",
                               "--fullscreen", "--pixel-density", "--demo-ads", "--dump-levels", "--version", "--help",
                               "--language"})
      EXPECT_NE(r.out.find(option), std::string::npos) << option << " is missing from the help:\n" << r.out;
  }
}

// The version is the project's own (CMake's), and asking for it opens no window.
TEST(CommandLine, VersionSaysTheProjectsVersionAndExitsZero) {
  // In the second row --fullscreen comes first, and the version must still be printed without a
  // window being tried.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--version"}, {"--fullscreen", "--version"}}) {
    RunOptions o;
    o.env = {{"SDL_VIDEODRIVER", "nonexistent"}};  // a window would fail
    RunResult r = run_binary(args, o);
    ASSERT_TRUE(r.exited_with(0)) << r.describe();
    // The literals are joined at compile time, so VELMO_VERSION has to be defined as a quoted
    // string. The comparison is exact, line break included.
    EXPECT_EQ(r.out, "velmo-pilvex " VELMO_VERSION "\n");
    EXPECT_TRUE(r.err.empty()) << r.err;
  }
}

// Walks the catalogue family by family. The shape of each record is checked inside the loops; the
// set of families and the total are gathered on the way and compared at the end, so a missing
// family or a lost record shows up even when the remaining ones are well formed.
TEST(CommandLine, DumpLevelsPrintsTheWholeCatalogueAsJson) {
  RunResult r = run_binary({"--dump-levels"});
  ASSERT_TRUE(r.exited_with(0)) << r.describe();
  // The last argument turns exceptions off. Bad input gives a discarded value, which the next line
  // reports together with the start of the output.
  nlohmann::json j = nlohmann::json::parse(r.out, nullptr, false);
  ASSERT_FALSE(j.is_discarded()) << "not JSON: " << r.out.substr(0, 200);
  ASSERT_TRUE(j.is_object());
  std::set<std::string> families;
  std::size_t records = 0;
  for (const auto& [family, levels] : j.items()) {
    families.insert(family);
    ASSERT_TRUE(levels.is_object()) << family;
    EXPECT_LE(levels.size(), 25u) << family;
    for (const auto& [key, rec] : levels.items()) {
      ++records;
      // Searching backwards from position 0 can match only at the very start, so this is a prefix
      // test: a key of the family red has to begin with "level_red_".
      EXPECT_EQ(key.rfind("level_" + family + "_", 0), 0u) << key;
      // The order matters: the record is const here, and operator[] on a const object must not be
      // given a key that is absent, so contains comes first.
      EXPECT_TRUE(rec.contains("nombre") && rec["nombre"].is_string()) << key;
      ASSERT_TRUE(rec.contains("huecos") && rec["huecos"].is_array()) << key;
      EXPECT_EQ(rec["huecos"].size(), 64u) << key;
    }
  }
  EXPECT_EQ(families, (std::set<std::string>{"rainbow", "red", "orange", "yellow", "green", "blue", "purple", "pink"}));
  // Eight families of at most 25 levels leave room for 200 records. One place is empty: purple 25,
  // which the next test starts as a board without a record.
  EXPECT_EQ(records, 199u);
}

// Good command lines still start: the edges of each range are accepted.
TEST(CommandLine, ValuesAtTheEdgesOfTheirRangesAreAccepted) {
  TempDir dir;
  // The counterparts of the refused rows: 18446744073709551615 is 2^64 - 1, the largest seed, and
  // 2028 is a leap year, so its 29 February exists. Purple 25 has no record in the catalogue but
  // is still within the range of levels.
  const std::vector<std::vector<std::string>> cases = {
      {"--level", "red", "1"},   {"--level", "pink", "25"},     {"--level", "purple", "25"},  // no record: a palette board
      {"--seed", "0"},           {"--seed", "18446744073709551615"}, {"--window", "100x100"},
      {"--window", "8192x8192"}, {"--demo-ads"}, {"--date", "0001-01-01"}, {"--date", "9999-12-31"}, {"--date", "2028-02-29"},
  };
  for (const auto& extra : cases) {
    std::vector<std::string> args{"--headless", "--script", "-", "--data-dir", dir.path.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    RunOptions o;
    // The short wait lets the game run a few frames before it reports. The script then ends, and
    // with it the run, so an accepted value cannot leave a window open.
    o.stdin_text = "wait 0.1\nstate\n";
    RunResult r = run_binary(args, o);
    // Names the option and its first value only, so a level row appears as "--level red" without
    // its number.
    std::string what = extra[0] + (extra.size() > 1 ? " " + extra[1] : "");
    ASSERT_TRUE(r.exited_with(0)) << what << "\n" << r.describe();
    nlohmann::json state = nlohmann::json::parse(r.out, nullptr, false);
    EXPECT_TRUE(state.is_object() && state.contains("screen")) << what << ": " << r.out.substr(0, 200);
  }
}

// A message quotes what it was given, and what it was given may hold bytes that drive a
// terminal (a hostile script clearing the screen or retitling the window): they are shown
// escaped, while letters of any script stay readable.
TEST(Messages, ControlBytesFromAnOptionOrAScriptAreShownEscaped) {
  TempDir dir;
  struct Case {
    std::vector<std::string> args;
    std::string script;  // on standard input
    std::string says;
  };
  // Some literals are split in two because a hex escape takes every hex digit that follows it: in
  // "\x9b31m" the 3 and the 1 would become part of the escape. The doubled backslashes in the
  // expected texts stand for the four visible characters, as in \x1b. Valid letters such as é must
  // come through unchanged, while the bytes of a broken sequence are escaped one by one.
  const std::vector<Case> cases = {
      {{"--bogus\x1b[2J"}, "", "unknown option '--bogus\\x1b[2J'"},
      {{"--level", "red\x1b]0;owned\x07", "3"}, "", "unknown colour set 'red\\x1b]0;owned\\x07'"},
      {{"--level", "red", "1\x9b" "31m"}, "", "from 1 to 25: '1\\x9b31m'"},          // a lone C1 byte
      {{"--level", "red", "1\xc2\x9b" "31m"}, "", "from 1 to 25: '1\\xc2\\x9b31m'"},  // C1 written as UTF-8
      {{"--seed", "\x7f"}, "", "--seed needs a whole number from 0: '\\x7f'"},
      {{"--headless", "--script", dir.path.string() + "/no\rsuch"}, "", "cannot read script '" + dir.path.string() + "/no\\x0dsuch'"},
      {{"--headless", "--script", "-"}, "\x1b[31mtap 3\n", "script line 1: unknown command '\\x1b[31mtap'"},
      {{"--headless", "--script", "-"}, "wait 1\x1b[A\n", "script line 1: wait: not a number: '1\\x1b[A'"},
      {{"--headless", "--script", "-"}, "tap caf\xc3\xa9\x08\n", "tap: no visible element named 'caf\xc3\xa9\\x08'"},
      {{"--headless", "--script", "-"}, "tap \xd0\xb6\xff\xe0\x80\n", "named '\xd0\xb6\\xff\\xe0\\x80'"},  // broken UTF-8
  };
  for (const Case& c : cases) {
    // The data directory is added after the row's own arguments, so each option in the row keeps
    // the values that follow it.
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--data-dir", dir.path.string()});
    RunOptions o;
    o.stdin_text = c.script;
    o.timeout = std::chrono::seconds(20);
    RunResult r = run_binary(args, o);
    const std::string what = testing::PrintToString(c.args) + " " + testing::PrintToString(c.script);
    expect_refused(r, c.says, what);
    // The bytes are read as unsigned, since with a signed char everything above 0x7f would be
    // negative and fail the test against 0x20. The check also refuses 0x9b as part of a valid
    // letter, so a new row must use letters whose UTF-8 form does not contain that byte, as é (c3
    // a9) and ж (d0 b6) do.
    for (unsigned char b : r.err)
      EXPECT_TRUE(b == '\n' || (b >= 0x20 && b != 0x7f && b != 0x9b)) << what << ": raw byte " << int(b) << " in\n" << r.err;
  }
}

// Scripts through the real binary, from a file and from standard input: the first bad
// line stops the run with its number in the message, and nothing after it runs.
TEST(Script, BadLinesExitWithTwoAndNameTheLine) {
  TempDir dir;
  // The default for extra lets a row leave it out; only a row that needs the game screen or
  // another option gives it.
  struct Case {
    std::string script;
    std::string says;
    std::vector<std::string> extra = {};  // more options, e.g. to open the game screen
  };
  const std::vector<Case> cases = {
      {"jump 1 2\n", "script line 1: unknown command 'jump'"},
      {"# start\n\n   \nwait 0.1\nWAIT 1\n", "script line 5: unknown command 'WAIT'"},
      {"\x01\x02\xff\n", "script line 1: unknown command"},
      {"wait\n", "script line 1: wait: expects 1 argument, got 0"},
      {"wait 1 2\n", "script line 1: wait: expects 1 argument, got 2"},
      {"press 10\n", "script line 1: press: expects 2 arguments, got 1"},
      {"move 1 2 3\n", "script line 1: move: expects 2 arguments, got 3"},
      {"drag 1 2 3\n", "script line 1: drag: expects 4 to 5 arguments, got 3"},
      {"tap\n", "script line 1: tap: expects 1 argument, got 0"},
      {"tap a b\n", "script line 1: tap: expects 1 argument, got 2"},
      {"back now\n", "script line 1: back: unknown origin 'now' (key, escape, close)"},
      {"resize 100\n", "script line 1: resize: expects 2 arguments, got 1"},
      {"quit 1\n", "script line 1: quit: expects 0 arguments, got 1"},
      {"autoplay fast\n", "script line 1: autoplay: expects no arguments"},
      {"wait NaN\n", "script line 1: wait: not a number: 'NaN'"},
      {"wait nan\n", "script line 1: wait: not a number: 'nan'"},
      {"wait inf\n", "script line 1: wait: not a number: 'inf'"},
      {"wait -inf\n", "script line 1: wait: not a number: '-inf'"},
      {"wait 1e999\n", "script line 1: wait: not a number: '1e999'"},
      {"wait 12abc\n", "script line 1: wait: not a number: '12abc'"},
      {"wait -1\n", "script line 1: wait: seconds out of range: -1"},
      {"wait -0.001\n", "script line 1: wait: seconds out of range"},
      {"press nan 5\n", "script line 1: press: not a number: 'nan'"},
      {"release 5 1e999\n", "script line 1: release: not a number: '1e999'"},
      {"move 1e300 0\n", "script line 1: move: coordinate out of range: '1e300'"},
      {"drag 0 0 -3e38 10\n", "script line 1: drag: coordinate out of range: '-3e38'"},
      {"drag 0 0 10 10 -1\n", "script line 1: drag: seconds out of range: -1"},
      {"drag 0 0 10 10 inf\n", "script line 1: drag: not a number: 'inf'"},
      {"resize 0 100\n", "script line 1: resize: window size must be whole numbers"},
      {"resize 100.5 200\n", "script line 1: resize: window size must be whole numbers"},
      {"resize 1e999 200\n", "script line 1: resize: not a number: '1e999'"},
      {"tap nothing_here\n", "script line 1: tap: no visible element named 'nothing_here'"},
      {"tap no/such/path\n", "script line 1: tap: no visible element named 'no/such/path'"},
      {"wait 0.1\ntap ..\n", "script line 2: tap: no visible element named '..'"},
      {"screenshot\n", "script line 1: screenshot: expects 1 argument, got 0"},
      {"screenshot " + dir.path.string() + "/none/shot.png\n", "script line 1: screenshot: could not write screenshot"},
      {"screenshot " + dir.path.string() + "\n", "script line 1: screenshot: could not write screenshot"},
      {"autoplay\n", "script line 1: autoplay: no game screen is running"},
      {"wait 0.1\ntap Game\n", "script line 2: tap: no visible element named 'Game'"},
      {"state\nbogus\nstate\n", "script line 2: unknown command 'bogus'"},
      // On the game screen: the game's own command works, then a mistake still stops the run.
      {"autoplay\nwait 1\npress 1 2 3\n", "script line 3: press: expects 2 arguments", {"--level", "red", "1"}},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Every other case comes from a file, the rest from standard input.
    const bool from_file = n++ % 2 == 0;
    // Must end with --script, because the next argument added is its value: a file name or "-" for
    // standard input. The row's extra options come after that.
    std::vector<std::string> args{"--headless", "--data-dir", dir.path.string(), "--script"};
    RunOptions o;
    if (from_file) {
      // The counter has already moved on here, so the first case is written to script1.txt, the
      // third to script3.txt, and no name is used twice.
      const fs::path file = dir.path / ("script" + std::to_string(n) + ".txt");
      // Written in binary with an explicit length, so the bytes reach the game exactly as the row
      // has them. The file is closed before the run starts; otherwise its text could still sit in
      // the buffer.
      FILE* f = std::fopen(file.c_str(), "wb");
      ASSERT_NE(f, nullptr);
      std::fwrite(c.script.data(), 1, c.script.size(), f);
      std::fclose(f);
      args.push_back(file.string());
    } else {
      args.push_back("-");
      o.stdin_text = c.script;
    }
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const std::string what = (from_file ? "file: " : "stdin: ") + c.script;
    RunResult r = run_binary(args, o);
    expect_refused(r, c.says, what);
    // A second line would mean that the game went on after the first mistake or reported it twice.
    EXPECT_EQ(lines_of(r.err).size(), 1u) << what << ": one message\n" << r.err;
    // Only the lines before the mistake ran: a `state` before it prints one line.
    const auto printed = lines_of(r.out).size();
    // The row "state, bogus, state" must print one line, not two: the second state comes after the
    // mistake. The count looks only at a state on the first line, so a row that prints later in
    // its script would need a different rule here.
    EXPECT_EQ(printed, c.script.rfind("state\n", 0) == 0 ? 1u : 0u) << what << "\n" << r.out;
  }
}

// A script that ends, or quits, is a clean run; whatever follows `quit` is not read.
// A screenshot is written like the progress file: nothing lying beside its name is
// followed or overwritten.
TEST(Script, AScreenshotFollowsNoLinkBesideIt) {
  TempDir dir;
  const fs::path shot = dir.path / "shot.png", notes = dir.path / "notes.txt";
  {
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the game starts.
    std::ofstream(notes) << "a player's own text";
  }
  // The link takes a name right beside the picture's own. Code that simply opened that name for
  // writing would follow the link and replace the player's text.
  fs::create_symlink(notes, dir.path / "shot.png.part");
  RunOptions o;
  o.stdin_text = "screenshot " + shot.string() + "\n";
  RunResult r = run_binary({"--headless", "--data-dir", dir.path.string(), "--script", "-"}, o);
  ASSERT_TRUE(r.exited_with(0)) << r.describe();
  std::ifstream in(notes);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "a player's own text");
  // symlink_status looks at the name itself and not at what it points to, so a link left in the
  // picture's place would fail here.
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(shot)));
  // The size rules out an empty file left under the right name.
  EXPECT_GT(fs::file_size(shot), 1000u);
}

// A screenshot too large for the memory there is fails with a message, not a crash.
TEST(Script, AScreenshotTooLargeForMemoryFailsWithAMessage) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "AddressSanitizer reserves far more address space than any limit this needs";
#else
  TempDir dir;
  const fs::path huge = dir.path / "huge.png";
  // 16384 x 16384 is 268,435,456 pixels; at four bytes each that makes 1,073,741,824 bytes, more
  // than the whole address space of 805,306,368 bytes allowed below. The allocation therefore
  // fails whatever memory the machine has.
  RunOptions o;
  // A 16384 x 16384 picture takes a gigabyte for its pixels alone.
  o.address_space_limit = 768ll << 20;
  o.stdin_text = "resize 16384 16384\nscreenshot " + huge.string() + "\nstate\n";
  RunResult r = run_binary({"--headless", "--data-dir", dir.path.string(), "--script", "-"}, o);
  expect_refused(r, "script line 2: screenshot: could not write screenshot '" + huge.string() +
                        "': not enough memory for a picture of 16384 x 16384 pixels", "a huge screenshot");
  EXPECT_TRUE(r.out.empty()) << "the run stops at the failed screenshot";
  // The picture's directory is also the data directory, so the check covers anything the run might
  // have left there, not just a partial picture.
  EXPECT_TRUE(fs::is_empty(dir.path)) << "nothing half-made is left";
#endif
}

// On the real clock a script's waits and drags take their time as in play, and a drag
// still ends where it was aimed; on the virtual clock the same script sees exact
// sixtieths of a second. The real clock seeds the tray's order from the clock, so both
// balls of red 1 are dragged onto one square of the first colour: whichever order the
// tray has, one of them lands there and scores, the other is refused.
TEST(Script, TheRealClockTakesWaitsAndDragsInRealTime) {
  TempDir dir;
  // Shared by the first look and by both timed runs, so they open the same level and read their
  // scripts from standard input.
  const std::vector<std::string> level = {"--headless", "--level", "red", "1", "--data-dir", dir.path.string(), "--script", "-"};
  // A first run only reports the state. The positions of the balls and of the target square are
  // taken from it, so the test holds no coordinates of its own.
  RunOptions look;
  look.stdin_text = "state\n";
  RunResult first = run_binary(level, look);
  ASSERT_TRUE(first.exited_with(0)) << first.describe();
  const nlohmann::json s = nlohmann::json::parse(lines_of(first.out).at(0));
  const auto& balls = s["tray"]["balls"];
  const auto& board = s["board"];
  ASSERT_EQ(balls.size(), 2u) << "red 1 starts with one ball of each of its two colours";
  auto point = [](double x, double y) { return std::to_string(x) + " " + std::to_string(y); };
  std::string square;
  // Takes the first square that has the colour of the first ball; once one is found, the test for
  // an empty string passes over the others.
  for (const auto& sq : board["squares"])
    if (sq["color"] == balls[0]["color"] && square.empty()) {
      const double off = board["offset"].get<double>();
      // A square's centre is half a step past its corner. With a start of 100, a step of 80 and
      // cell 2, for example, this gives 100 + 2.5 x 80 = 300.
      square = point(board["x_start"].get<double>() + (sq["cell"][0].get<double>() + 0.5) * off,
                     board["y_start"].get<double>() + (sq["cell"][1].get<double>() + 0.5) * off);
    }
  ASSERT_FALSE(square.empty()) << "no square of the first ball's colour";
  std::string drags;
  // A drag of 0.3 s and a wait of 0.6 s make 0.9 s per ball, 1.8 s for the two. The lower bound on
  // the dragged time below is this sum, so the two must change together.
  for (const auto& b : balls)
    drags += "drag " + point(b["center"][0].get<double>(), b["center"][1].get<double>()) + " " + square + " 0.3\nwait 0.6\n";

  for (bool real : {true, false}) {
    SCOPED_TRACE(real ? "real clock" : "virtual clock");
    std::vector<std::string> args = level;
    // Put in front, so that the list still ends in --script and its value.
    if (real) args.insert(args.begin(), "--real-clock");
    RunOptions o;
    // The three reports mark off the two spans: the plain wait lies between the first and the
    // second, the drags between the second and the third.
    o.stdin_text = "state\nwait 0.3\nstate\n" + drags + "state\n";
    RunResult r = run_binary(args, o);
    ASSERT_TRUE(r.exited_with(0)) << r.describe();
    std::vector<nlohmann::json> states;
    for (const std::string& line : lines_of(r.out)) states.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(states.size(), 3u) << r.out;
    const double waited = states[1]["time"].get<double>() - states[0]["time"].get<double>();
    const double dragged = states[2]["time"].get<double>() - states[1]["time"].get<double>();
    if (real) {
      // On the real clock a busy machine can only make a span longer, so the spans have firm lower
      // bounds and just one generous upper bound.
      EXPECT_GE(waited, 0.3);
      EXPECT_GE(dragged, 1.8);
      EXPECT_LT(waited + dragged, 30.0) << "seconds of the run, not of the machine's uptime";
    } else {
      // 0.3 s is exactly 18 steps of a sixtieth, so the virtual clock has to land on it apart from
      // rounding.
      EXPECT_NEAR(waited, 0.3, 1e-6);
    }
    // Both drags count as moves, the refused one too, while only the ball of the right colour
    // brings its 100 points.
    EXPECT_EQ(states[2]["global"]["movimientos"], 2);
    EXPECT_EQ(states[2]["global"]["puntuacion"], 100) << "one drag ends on the square of its colour";
  }
}

TEST(Script, EndOfScriptAndQuitExitZero) {
  TempDir dir;
  // The last two rows end in a line that would be refused if it were read, so an exit code of 0
  // shows that the script stopped before it. The second row checks that a last line without a line
  // break is accepted.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "an empty script"},
      {"# nothing but a comment", "a comment without a line break"},
      {"wait 0.1\r\nstate\r\n", "Windows line ends"},
      {"state\nquit\nbogus words here\n", "a mistake after quit"},
      {"back\nwait 0.1\nback\nwait 0.1\nbogus\n", "two back requests leave the game from the home screen"},
  };
  for (const auto& [script, what] : cases) {
    RunOptions o;
    o.stdin_text = script;
    RunResult r = run_binary({"--headless", "--script", "-", "--data-dir", dir.path.string()}, o);
    EXPECT_TRUE(r.exited_with(0)) << what << "\n" << r.describe();
    EXPECT_TRUE(r.err.empty()) << what << "\n" << r.err;
  }
}

// Seeded random scripts, mostly well-formed so they get deep into the game, with a
// sprinkling of hostile words: the binary ends with 0 or with 2 and one message naming
// the line, never with a signal.
TEST(Script, RandomScriptsEndCleanlyOrWithOneNamedMistake) {
  const char* replay = std::getenv("VELMO_SCRIPT_SEED");
  // One seed drives all the runs of this test, so a replay repeats the whole series and not a
  // single script. The standard leaves the distributions' algorithms open, so a seed gives the
  // same scripts only with the same standard library.
  const unsigned seed = replay ? static_cast<unsigned>(std::strtoul(replay, nullptr, 10)) : std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed) + " (VELMO_SCRIPT_SEED to replay)");
  std::mt19937 rng(seed);
  // Both ends of the range are included, hence the minus one. The list must not be empty: its size
  // minus one would wrap round to a huge index.
  auto pick = [&](const std::vector<std::string>& from) {
    return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(rng)];
  };
  auto chance = [&](double p) { return std::bernoulli_distribution(p)(rng); };
  // Words that number parsers tend to disagree on: overflow and underflow, a hexadecimal form, a
  // decimal comma, a digit of another script, a byte that is not UTF-8, and the sign that starts a
  // comment.
  const std::vector<std::string> hostile = {"",      "nan",   "-inf",  "1e999", "12abc", "0x10",   "+1",  "1e-320",
                                            "-0",    "1,5",   "١",     "\xff",  "--",    "1e6001", "#",   "1e7"};
  const std::vector<std::string> names = {"jugar", "Mute", "volver", "home", "reintentar", "red", "rainbow", "1",
                                          "2",     "25",   "Game",   "CPiezas", "Main/contenido", "/", "..", "x"};
  // Half of the values are whole numbers from -50 to 1400, which fall on the screen or a little
  // outside it; the others are fixed picks, some of them far away at a million.
  auto coordinate = [&]() {
    if (chance(0.5)) return std::to_string(std::uniform_int_distribution<int>(-50, 1400)(rng));
    return pick({"0", "360", "640", "1020", "1100", "719.5", "-1e6", "1e6"});
  };
  // No pick is above one second, which keeps the length of a random run bounded.
  auto seconds = [&]() { return pick({"0", "0.05", "0.1", "0.25", "0.5", "1"}); };
  // Pointer work most of the time; taps (often of a name not on screen) and the game's
  // autoplay (only with a game screen) now and then, so most scripts run a good while.
  std::discrete_distribution<int> weights({14, 10, 14, 12, 1, 3, 2, 3, 8, 0.5});
  // The order must match the weights above, since the drawn index picks the command. The weights
  // add up to 67.5, so press comes up in 14 of 67.5 lines, about 21 %, and tap in about 1.5 %,
  // which is 0.6 times in a script of 40 lines.
  const std::string commands[] = {"press", "move", "release", "drag", "tap", "back", "resize", "state", "wait", "autoplay"};
  // Builds a well-formed line first and damages it afterwards, rarely, so that most scripts get
  // past their first lines. The arguments are drawn inside braces, which C++ evaluates from left
  // to right; as plain function arguments their order would be open and a seed would not fix the
  // script.
  auto line = [&]() {
    std::string cmd = commands[weights(rng)];
    std::vector<std::string> args;
    if (cmd == "press" || cmd == "move" || cmd == "release") args = {coordinate(), coordinate()};
    if (cmd == "drag") args = {coordinate(), coordinate(), coordinate(), coordinate(), seconds()};
    if (cmd == "tap") args = {pick(names)};
    if (cmd == "resize") args = {pick({"1", "100", "540", "720", "2000", "16384"}), pick({"1", "960", "1280", "4000"})};
    if (cmd == "wait") args = {seconds()};
    // The arguments stay those of the command drawn before, so only the name is wrong.
    if (chance(0.002)) cmd = pick({"bogus", "TAP", "wait1", "\x7f"});
    for (auto& a : args)
      if (chance(0.002)) a = pick(hostile);
    if (chance(0.002)) args.push_back(pick(hostile));  // one word too many
    std::string l = cmd;
    for (const auto& a : args) l += " " + a;
    return l + (chance(0.05) ? "  # a comment" : "") + "\n";
  };

  // One directory serves all the runs, so whatever a run stores there is what the next one starts
  // from.
  TempDir dir;
  const int kRuns = 16;
  int clean = 0, refused = 0;
  for (int run = 0; run < kRuns; ++run) {
    std::string script;
    for (int i = 0; i < 40; ++i) script += line();
    std::vector<std::string> args{"--headless", "--script", "-", "--data-dir", dir.path.string()};
    // Every second run opens a level directly, so 8 of the 16 scripts start on the game screen,
    // where autoplay is accepted; the others start where the game normally does.
    if (run % 2 == 1) args.insert(args.end(), {"--level", pick({"red", "rainbow", "pink"}), pick({"1", "7", "24"})});
    RunOptions o;
    o.stdin_text = script;
    RunResult r = run_binary(args, o);
    // The whole script is printed on failure, so it can be run by hand without the seed.
    ASSERT_FALSE(r.crashed()) << "script:\n" << script << "\n" << r.describe();
    ASSERT_TRUE(r.exited_with(0) || r.exited_with(2)) << "script:\n" << script << "\n" << r.describe();
    if (r.exit_code == 2) {
      ++refused;
      // A refusal has to begin with the line's position: a message about the command line would
      // mean that the options above were wrong, not the script.
      EXPECT_EQ(r.err.rfind("script line ", 0), 0u) << r.err;
      EXPECT_EQ(lines_of(r.err).size(), 1u) << r.err;
    } else {
      ++clean;
      EXPECT_TRUE(r.err.empty()) << r.err;
    }
  }
  // Printed on success as well, because the split between clean and refused runs shows whether the
  // scripts still get deep enough to be of use.
  std::cout << "[ info     ] " << kRuns << " random scripts: " << clean << " ran to the end, " << refused
            << " stopped at a mistake (seed " << seed << ")\n";
}

// The language the game speaks, seen from a shell: --language, then the choice on the main
// menu kept in the settings file, then the locale (LC_ALL, LC_MESSAGES, LANG), then English.
TEST(CommandLine, TheLanguageComesFromTheOptionTheSettingsOrTheLocale) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> env;
    std::vector<std::string> args;
    const char* settings;  // nullptr: none
    const char* code;
    const char* from;
  };
  // Later rows add a stronger source to a weaker one to show which wins. LC_ALL=C hides a German
  // LANG and leads to English as the default, not back to LANG. A settings file that is broken or
  // names an unknown language is passed over in favour of the locale. The option takes pt_BR with
  // an underscore and reports it as pt-BR. The rows without any variables hold only if the game
  // gets no locale from the machine that runs the tests.
  const Case cases[] = {
      {{}, {}, nullptr, "en", "default"},
      {{{"LANG", "fr_FR.UTF-8"}}, {}, nullptr, "fr", "system"},
      {{{"LANG", "fr_FR.UTF-8"}, {"LC_MESSAGES", "nl_NL.UTF-8"}}, {}, nullptr, "nl", "system"},
      {{{"LANG", "fr_FR.UTF-8"}, {"LC_ALL", "pt_BR.UTF-8"}}, {}, nullptr, "pt-BR", "system"},
      {{{"LANG", "de_DE.UTF-8"}, {"LC_ALL", "C"}}, {}, nullptr, "en", "default"},
      {{{"LANG", "ja_JP.UTF-8"}}, {}, nullptr, "en", "default"},
      {{{"LANG", "de_DE.UTF-8"}}, {}, "{\"numeros\":false,\"language\":\"pl\"}", "pl", "settings"},
      {{{"LANG", "de_DE.UTF-8"}}, {}, "{\"numeros\":false,\"language\":\"klingon\"}", "de", "system"},
      {{{"LANG", "de_DE.UTF-8"}}, {}, "not json", "de", "system"},
      {{{"LANG", "de_DE.UTF-8"}}, {"--language", "ru"}, "{\"numeros\":false,\"language\":\"pl\"}", "ru", "command line"},
      {{}, {"--language", "pt_BR"}, nullptr, "pt-BR", "command line"},
  };
  for (const Case& c : cases) {
    // A new directory for each case, so that no settings file carries over to the next one.
    TempDir dir;
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // game reads it.
    if (c.settings) std::ofstream(dir.path / "velmo_pilvex.settings") << c.settings;
    std::vector<std::string> args{"--headless", "--data-dir", dir.path.string(), "--script", "-"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    RunOptions o;
    o.env = c.env;
    o.stdin_text = "state\n";
    RunResult r = run_binary(args, o);
    std::string what = c.code;
    for (const auto& [k, v] : c.env) what += " " + k + "=" + v;
    for (const auto& a : c.args) what += " " + a;
    ASSERT_TRUE(r.exited_with(0)) << what << "\n" << r.describe();
    const nlohmann::json state = nlohmann::json::parse(lines_of(r.out).back());
    // The expected text is turned into a JSON string first, so the characters are compared and not
    // the pointers.
    EXPECT_EQ(state["language"]["code"], c.code) << what;
    EXPECT_EQ(state["language"]["from"], c.from) << what;
  }
}
