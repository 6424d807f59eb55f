// The line-based scripting interface: what a script may say, what a mistake costs
// (exit 2 and the line named), and the commands that look at the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/text_checks.hpp"
#include "engine/driver.hpp"
#include "engine/widgets/button.hpp"
#include "support/harness.hpp"

using namespace engine;
using testing_support::TestApp;

namespace {

using Result = testing_support::ScriptResult;
using testing_support::run_script;

// Runs short scripts against a fresh app and judges them by exit code, output, error text and the
// app's frame counter. The counter serves as the clock: a wait runs 60 frames for a second, so
// "wait 0.5" must move it by exactly 30. Commands act as they are read, which lets the tests tell
// how far a script got. The last tests call the number parser, the text checks and the driver's
// state directly. lines_of() splits output so that messages can be counted; a closing newline adds
// no empty line, so "a\n" is one line.
std::vector<std::string> lines_of(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream in(s);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

}  // namespace

TEST(Script, MistakesExitWithTwoAndNameTheLine) {
  struct Case {
    const char* script;
    const char* line;  // "script line N"
    const char* says;  // part of the message
  };
  const Case cases[] = {
      {"frobnicate\n", "script line 1", "unknown command 'frobnicate'"},
      {"# set-up\n\nwait 0.1\nPRESS 1 2\n", "script line 4", "unknown command 'PRESS'"},
      {"press 1\n", "script line 1", "press: expects 2 arguments, got 1"},
      {"press 1 2 3\n", "script line 1", "got 3"},
      {"press a b\n", "script line 1", "not a number: 'a'"},
      {"move 10 1e\n", "script line 1", "not a number: '1e'"},
      {"release 5 nan\n", "script line 1", "not a number: 'nan'"},
      {"wait\n", "script line 1", "wait: expects 1 argument, got 0"},
      {"wait -1\n", "script line 1", "seconds out of range"},
      {"wait 100000\n", "script line 1", "seconds out of range"},
      {"wait 0.5s\n", "script line 1", "not a number: '0.5s'"},
      {"drag 1 2 3\n", "script line 1", "expects 4 to 5 arguments"},
      {"drag 1 2 3 4 -1\n", "script line 1", "seconds out of range"},
      {"resize 0 100\n", "script line 1", "whole numbers from 1 to 16384"},
      {"resize 100.5 100\n", "script line 1", "whole numbers"},
      {"resize 100 20000\n", "script line 1", "whole numbers"},
      {"tap\n", "script line 1", "expects 1 argument"},
      {"tap nothing_here\n", "script line 1", "no visible element named 'nothing_here'"},
      {"back now\n", "script line 1", "back: unknown origin 'now' (key, escape, close)"},
      {"back key escape\n", "script line 1", "back: expects 0 to 1 argument, got 2"},
      {"state all\n", "script line 1", "state: expects 0 arguments"},
      {"screenshot\n", "script line 1", "screenshot: expects 1 argument"},
      {"quit please\n", "script line 1", "quit: expects 0 arguments"},
      {"wait 0\nwait 0 # fine\n  wait   x  \n", "script line 3", "not a number: 'x'"},
  };
  for (const Case& k : cases) {
    // A new app for each case, so that time waited or a size set by one script can't affect the
    // next.
    TestApp t;
    Result r = run_script(t, k.script);
    EXPECT_EQ(r.code, 2) << k.script;
    EXPECT_NE(r.err.find(k.line), std::string::npos) << k.script << " -> " << r.err;
    EXPECT_NE(r.err.find(k.says), std::string::npos) << k.script << " -> " << r.err;
    // A mistake must give exactly one line of error text, with no follow-up messages.
    EXPECT_EQ(lines_of(r.err).size(), 1u) << "one message: " << r.err;
  }
}

TEST(Script, BackSaysWhatAsked) {
  TestApp t;
  std::vector<BackFrom> heard;
  t.app->set_back_handler([&](BackFrom from) { heard.push_back(from); });
  Result r = run_script(t, "back\nback key\nback escape\nback close\n");
  EXPECT_EQ(r.code, 0) << r.err;
  // A bare "back" counts as the back key, hence back_key twice for the first two commands.
  EXPECT_EQ(heard, (std::vector<BackFrom>{BackFrom::back_key, BackFrom::back_key, BackFrom::escape, BackFrom::close_button}));
}

TEST(Script, StopsAtTheFirstMistake) {
  TestApp t;
  const std::uint64_t f0 = t.app->frame();
  Result r = run_script(t, "wait 0.5\nbogus\nwait 10\n");
  EXPECT_EQ(r.code, 2);
  // The 30 frames are those of "wait 0.5": lines before the mistake have taken effect, as the
  // script is not checked as a whole first. Had "wait 10" run, there would be 600 more.
  EXPECT_EQ(t.app->frame(), f0 + 30) << "nothing after the bad line runs";
}

TEST(Script, CommentsBlankLinesAndTheEndOfTheScript) {
  struct Case { const char* script; int frames; };
  // Frames add up over the lines: 0.25 s twice is 15 + 15 = 30, and 0.1 s twice is 6 + 6 = 12. In
  // "#wait 5" the sign touches the word and still starts a comment, so only the 60 frames of "wait
  // 1" count.
  const Case cases[] = {
      {"", 0},
      {"\n\n   \n\t\n", 0},
      {"# only a comment\n", 0},
      {"wait 0.5 # half a second\n", 30},
      {"   wait    1   \n#wait 5\n", 60},
      {"wait 0.25\nwait 0.25", 30},  // the last line without a newline counts
      {"wait 0.1\r\nwait 0.1\r\n", 12},  // scripts written with Windows line ends
  };
  for (const Case& k : cases) {
    TestApp t;
    const std::uint64_t f0 = t.app->frame();
    Result r = run_script(t, k.script);
    EXPECT_EQ(r.code, 0) << k.script << " -> " << r.err;
    EXPECT_TRUE(r.err.empty()) << r.err;
    EXPECT_EQ(t.app->frame(), f0 + static_cast<std::uint64_t>(k.frames)) << k.script;
  }
}

TEST(Script, QuitStopsTheScriptAndTheApp) {
  TestApp t;
  const std::uint64_t f0 = t.app->frame();
  Result r = run_script(t, "wait 0.1\nquit\nwait 5\nbogus\n");
  // Code 0 also shows that "bogus" was not reached, since an unknown command would give 2.
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(t.app->quitting());
  // Only the 6 frames of "wait 0.1": quit runs none of its own.
  EXPECT_EQ(t.app->frame(), f0 + 6);
}

TEST(Script, StatePrintsOneJsonLine) {
  TestApp t;
  Result r = run_script(t, "wait 0.5\nstate\nwait 0.5\nstate\n");
  ASSERT_EQ(r.code, 0) << r.err;
  std::vector<std::string> lines = lines_of(r.out);
  ASSERT_EQ(lines.size(), 2u) << r.out;
  // parse throws on anything that isn't a complete JSON value, which fails the test, so each line
  // must stand alone.
  nlohmann::json first = nlohmann::json::parse(lines[0]), second = nlohmann::json::parse(lines[1]);
  ASSERT_TRUE(first.is_object());
  EXPECT_EQ(first["size"], (nlohmann::json{720, 1280}));
  // Exactly the 30 frames of the wait between them, so printing the state doesn't advance the app.
  EXPECT_EQ(second["frame"].get<std::uint64_t>() - first["frame"].get<std::uint64_t>(), 30u);
  // Compared with a tolerance because time is a floating-point value, unlike the frame number
  // above.
  EXPECT_NEAR(second["time"].get<double>() - first["time"].get<double>(), 0.5, 1e-9);
  EXPECT_TRUE(first.contains("screen"));
  EXPECT_TRUE(first.contains("layout"));
}

TEST(Script, PointerCommandsReachButtons) {
  TestApp t;
  auto* b = t.app->root().add_child(std::make_unique<Button>("ok", "rect"));
  // The button covers x 100 to 300 and y 100 to 200. The points 150 150, 120 120 and 280 180 are
  // on it, and 600 600 is not.
  b->set_position({100, 100});
  b->set_size({200, 100});
  int activations = 0, presses = 0;
  b->activated.connect([&] { ++activations; });
  b->pressed.connect([&] { ++presses; });
  Result r = run_script(t,
                        "press 150 150\nrelease 150 150\n"  // a tap
                        "press 150 150\nmove 600 600\nrelease 600 600\n"  // dragged off
                        "drag 120 120 280 180 0.1\n"                      // a drag on it
                        "tap ok\n");
  EXPECT_EQ(r.code, 0) << r.err;
  // All four gestures begin on the button, so each one presses it. The second is released at 600
  // 600, off the button, so it doesn't activate it and activations stay at 3.
  EXPECT_EQ(presses, 4);
  EXPECT_EQ(activations, 3);
  b->hide();
  r = run_script(t, "tap ok\n");
  EXPECT_EQ(r.code, 2) << "a hidden element cannot be tapped";
}

TEST(Script, CommandsAddedByTheGame) {
  TestApp t;
  ScriptRunner runner;
  int calls = 0;
  // An added command checks its own arguments. Returning a text makes it a mistake, reported with
  // the line and the command's name in front; nullopt means it went well.
  runner.add("score", [&](Driver&, const ScriptRunner::Args& a, std::ostream& out) -> std::optional<std::string> {
    ++calls;
    if (a.size() != 1) return "expects a number";
    out << "score " << a[0] << "\n";
    return std::nullopt;
  });
  Result r = run_script(t, "score 5\n\nscore\n", &runner);
  EXPECT_EQ(r.code, 2);
  // Both score lines reach the handler, the second with no arguments, so refusing it is the
  // handler's doing and not the runner's.
  EXPECT_EQ(calls, 2);
  // What the first call wrote is kept although the script fails later.
  EXPECT_EQ(r.out, "score 5\n");
  EXPECT_NE(r.err.find("script line 3: score: expects a number"), std::string::npos) << r.err;
}

TEST(Script, NumbersAreWholeFiniteDecimalWords) {
  struct Case { const char* text; bool ok; double value; };
  // The whole text has to be the number: a leading space or a trailing "px" refuses it. "1e400" is
  // well formed but too large for a double, so it is refused rather than turned into infinity.
  const Case cases[] = {
      {"0", true, 0},     {"12", true, 12},      {"-3.5", true, -3.5},  {"1e3", true, 1000},
      {".5", true, 0.5},  {"", false, 0},        {"1.2.3", false, 0},   {"12px", false, 0},
      {"inf", false, 0},  {"nan", false, 0},     {" 1", false, 0},      {"1e400", false, 0},
  };
  for (const Case& k : cases) {
    auto v = ScriptRunner::number(k.text);
    EXPECT_EQ(v.has_value(), k.ok) << "'" << k.text << "'";
    // v is tested as well, because EXPECT_EQ goes on after a failure and an empty optional must
    // not be read.
    if (k.ok && v) {
      // Exact comparison works here because 0.5, -3.5 and the whole numbers listed have exact
      // double values.
      EXPECT_EQ(*v, k.value) << k.text;
    }
  }
}

TEST(Messages, PrintableEscapesWhatATerminalWouldObey) {
  // Some literals are split, as in "\x9b" "1m", because a hex escape takes in all hex digits that
  // follow and would swallow the 1. The text with a zero byte needs its length, 3, or it would end
  // at "a". In a malformed sequence the bytes are escaped one by one: c0 af is an overlong form of
  // "/", and f4 90 80 80 would be U+110000, one past the last code point.
  const std::pair<std::string, std::string> cases[] = {
      {"plain words, 1-2 #3", "plain words, 1-2 #3"},
      {"\x1b[2J", "\\x1b[2J"},
      {std::string("a\0b", 3), "a\\x00b"},
      {"tab\there\r\n", "tab\\x09here\\x0d\\x0a"},
      {"del\x7f", "del\\x7f"},
      {"caf\xc3\xa9 \xe6\x97\xa5 \xf0\x9f\x8e\x88", "caf\xc3\xa9 \xe6\x97\xa5 \xf0\x9f\x8e\x88"},  // letters and signs stay
      {"\xc2\x9b" "1m", "\\xc2\\x9b1m"},                                    // C1 control as UTF-8
      {"\xc2\xa0", "\xc2\xa0"},                                              // the first character after C1
      {"\x9b" "1m", "\\x9b1m"},                                                // a lone C1 byte
      {"\xc0\xaf \xe0\x80\xaf", "\\xc0\\xaf \\xe0\\x80\\xaf"},          // overlong
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},                                  // a surrogate
      {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},                          // beyond U+10FFFF
      {"cut \xe6\x97", "cut \\xe6\\x97"},                                      // cut short at the end
  };
  for (const auto& [in, want] : cases) EXPECT_EQ(printable(in), want) << testing::PrintToString(in);
}

TEST(Messages, PlainWholeNumbersAreDigitsOnly) {
  // The largest value taken is 2^64 - 1; one more overflows and gives nullopt instead of wrapping
  // to 0. A leading zero is refused except in "0" itself, so a number has just one accepted
  // spelling.
  const std::pair<const char*, std::optional<std::uint64_t>> cases[] = {
      {"0", 0},           {"7", 7},           {"25", 25},          {"18446744073709551615", UINT64_MAX},
      {"", std::nullopt}, {"00", std::nullopt}, {"010", std::nullopt}, {"1e1", std::nullopt},
      {"10.0", std::nullopt}, {"+1", std::nullopt}, {"-0", std::nullopt}, {" 1", std::nullopt},
      {"1 ", std::nullopt}, {"0x10", std::nullopt}, {"18446744073709551616", std::nullopt},
  };
  for (const auto& [in, want] : cases) EXPECT_EQ(plain_whole(in), want) << "'" << in << "'";
}

// The state: the driver's own fields, then what every describer of an element's type adds,
// for the root's children only, in the order the describers were added.
TEST(Script, TheStateHoldsWhatTheDescribersOfEachTypeAdd) {
  TestApp t;
  t.app->root().add_child(std::make_unique<Button>("ok", "rect"));
  // add_child returns the element added, so the chained call puts "inner" under "plain", out of
  // reach of the describers.
  t.app->root().add_child(std::make_unique<Element>("plain"))->add_child(std::make_unique<Button>("inner", "rect"));
  // A Button is an Element too, so this describer adds both "ok" and "plain", while the next adds
  // only "ok". push_back turns the null value that out["names"] creates into an array.
  t.drive->describers().add<Element>([](const Element& e, nlohmann::json& out) { out["names"].push_back(e.name()); });
  t.drive->describers().add<Button>([](const Button& b, nlohmann::json& out) { out["buttons"].push_back(b.name()); });
  const nlohmann::json s = t.drive->state();
  EXPECT_EQ(s["names"], nlohmann::json({"ok", "plain"}));
  EXPECT_EQ(s["buttons"], nlohmann::json({"ok"})) << "a child of a child describes nothing";
  // Only the presence of the driver's own fields is checked, not their values.
  for (const char* key : {"screen", "layout", "size", "frame", "time", "focus"}) EXPECT_TRUE(s.contains(key)) << key;
}
