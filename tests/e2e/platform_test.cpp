// The game binary where it meets its platform: the system asking it to end, a machine
// without a window or without a sound device.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/harness.hpp"
#include "support/run_binary.hpp"

using testing_support::RunOptions;
using testing_support::RunResult;
using testing_support::run_binary;
using testing_support::TempDir;
using testing_support::lines_of;

// SIGTERM or SIGINT while a level's rating is fresh: the game ends at once (not after the
// day-long wait, not held by the back guard), with exit code 0, and a new run finds the
// rating in the progress file.
TEST(Platform, ATerminationSignalEndsTheGameAtOnceCleanlyAndKeepsTheRating) {
  for (int sig : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(strsignal(sig));
    TempDir dir;
    const std::vector<std::string> base{"--headless", "--script", "-", "--data-dir", dir.path.string()};
    std::vector<std::string> args = base;
    args.insert(args.end(), {"--level", "red", "1"});
    RunOptions o;
    o.stdin_text = "autoplay\nwait 10\nstate\nwait 86400\nstate\n";
    o.send_signal = sig;
    o.signal_when_out_has = "\n";  // the first state: the results screen has saved
    o.timeout = std::chrono::seconds(60);
    RunResult r = run_binary(args, o);
    ASSERT_TRUE(r.signal_sent) << r.describe();
    EXPECT_TRUE(r.exited_with(0)) << r.describe();
    EXPECT_TRUE(r.err.empty()) << r.err;
    const std::vector<std::string> printed = lines_of(r.out);
    ASSERT_EQ(printed.size(), 1u) << "nothing after the signal ran\n" << r.out;
    nlohmann::json before = nlohmann::json::parse(printed[0]);
    ASSERT_EQ(before["screen"], "Perder");
    ASSERT_GT(before["perder"]["estrellas"].get<int>(), 0);
    ASSERT_EQ(before["global"]["estrellas"][1][0], before["perder"]["estrellas"]);
    ASSERT_EQ(before["global"]["pending"], false);

    RunOptions again;
    again.stdin_text = "state\n";
    RunResult next = run_binary(base, again);
    ASSERT_TRUE(next.exited_with(0)) << next.describe();
    EXPECT_EQ(nlohmann::json::parse(next.out)["global"]["estrellas"], before["global"]["estrellas"]);
  }
}

// No window: one line with SDL's own reason and exit code 1, at once; never a game that
// runs on without a window, silently spinning.
TEST(Platform, WithoutAWindowTheGameSaysWhyAndExitsWithOne) {
  TempDir dir;
  for (const std::vector<std::string>& mode :
       {std::vector<std::string>{"--headless", "--script", "-"}, std::vector<std::string>{}}) {
    std::vector<std::string> args = mode;
    args.insert(args.end(), {"--data-dir", dir.path.string()});
    RunOptions o;
    o.stdin_text = "state\n";
    o.env = {{"SDL_VIDEODRIVER", "nonexistent"}};
    o.timeout = std::chrono::seconds(20);
    RunResult r = run_binary(args, o);
    const std::string what = mode.empty() ? "with a window" : "headless";
    EXPECT_TRUE(r.exited_with(1)) << what << "\n" << r.describe();
    EXPECT_TRUE(r.out.empty()) << what << ": no game ran\n" << r.out;
    EXPECT_EQ(lines_of(r.err), std::vector<std::string>{"velmo-pilvex: cannot open a window: nonexistent not available"})
        << what;
  }
}

// No sound device (ALSA asked for a device no machine has): one line saying the game runs
// silent, none of ALSA's own, and the game plays on. In a window (SDL's offscreen one):
// headless runs open no sound device at all.
TEST(Platform, WithoutASoundDeviceOneLineSaysTheGameRunsSilent) {
  TempDir dir;
  RunOptions o;
  o.stdin_text = "autoplay\nstate\n";
  o.env = {{"SDL_AUDIODRIVER", "alsa"}, {"AUDIODEV", "hw:99,99"}};
  RunResult r = run_binary({"--script", "-", "--data-dir", dir.path.string(), "--level", "red", "1"}, o);
  ASSERT_TRUE(r.exited_with(0)) << r.describe();
  const std::vector<std::string> said = lines_of(r.err);
  ASSERT_EQ(said.size(), 1u) << r.err;
  EXPECT_EQ(said[0].rfind("velmo-pilvex: no sound device (", 0), 0u) << said[0];
  EXPECT_NE(said[0].find("): the game runs silent"), std::string::npos) << said[0];
  EXPECT_EQ(nlohmann::json::parse(r.out)["game"]["nombre_fin"]["visible"], true) << "the level was played to its end";
}

// No display at all (a terminal over SSH: no DISPLAY, no WAYLAND_DISPLAY, no driver asked
// for): SDL would fall back to a window no screen shows, and the game would play on unseen
// until killed. It says so in one line, with the way to play, and exits with 1, whether
// started plainly or with a script. A driver without a screen asked for by name (as every
// test asks for the offscreen one) is taken as asked.
TEST(Platform, WithoutADisplayTheGameSaysHowToPlayAndExitsWithOne) {
  TempDir dir, runtime;
  for (const std::vector<std::string>& mode : {std::vector<std::string>{}, std::vector<std::string>{"--script", "-"}}) {
    std::vector<std::string> args = mode;
    args.insert(args.end(), {"--data-dir", dir.path.string()});
    RunOptions o;
    o.stdin_text = "state\n";
    o.unset = {"SDL_VIDEODRIVER", "WAYLAND_DISPLAY"};
    o.env = {{"XDG_RUNTIME_DIR", runtime.path.string()}};  // as a login over SSH has it
    o.timeout = std::chrono::seconds(20);
    RunResult r = run_binary(args, o);
    const std::string what = mode.empty() ? "played" : "with a script";
    EXPECT_TRUE(r.exited_with(1)) << what << "\n" << r.describe();
    EXPECT_TRUE(r.out.empty()) << what << ": no game ran\n" << r.out;
    EXPECT_EQ(lines_of(r.err), std::vector<std::string>{"velmo-pilvex: no display to show the game on (SDL found none and "
                                                        "chose its offscreen driver): play it in a desktop session, or run "
                                                        "it with --headless --script FILE"})
        << what;
  }
  for (const char* named : {"offscreen", "Offscreen", "dummy", "x11,offscreen"}) {
    RunOptions o;
    o.stdin_text = "state\n";
    o.env = {{"SDL_VIDEODRIVER", named}, {"XDG_RUNTIME_DIR", runtime.path.string()}};
    o.unset = {"WAYLAND_DISPLAY"};
    RunResult r = run_binary({"--script", "-", "--data-dir", dir.path.string()}, o);
    EXPECT_TRUE(r.exited_with(0)) << named << "\n" << r.describe();
    EXPECT_EQ(nlohmann::json::parse(r.out, nullptr, false)["screen"], "Main") << named;
  }
}

// A window whose picture at the asked density is too large for the renderer: the one line
// says what is too large and the limit, never a bare "cannot draw in the window: ".
TEST(Platform, APictureTooLargeForTheRendererIsSaidWithTheLimit) {
  TempDir dir;
  for (const std::vector<std::string>& mode :
       {std::vector<std::string>{"--headless", "--script", "-"}, std::vector<std::string>{"--script", "-"}}) {
    std::vector<std::string> args = mode;
    args.insert(args.end(), {"--data-dir", dir.path.string(), "--window", "8192x100", "--pixel-density", "4"});
    RunOptions o;
    o.stdin_text = "state\n";
    RunResult r = run_binary(args, o);
    EXPECT_TRUE(r.exited_with(1)) << r.describe();
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_EQ(lines_of(r.err), std::vector<std::string>{"velmo-pilvex: cannot draw in the window: its picture of 32768 x 400 "
                                                        "pixels (8192 x 100 points at 4 pixels a point) is larger than the "
                                                        "renderer's limit of 16384 pixels a side"});
  }
}

// Where the progress goes without --data-dir: XDG_DATA_HOME when it is an absolute path,
// else (set but empty, or relative) ~/.local/share, never the root or the folder the game
// happened to be started from.
TEST(Platform, TheProgressGoesUnderAnAbsoluteXdgDataHomeOrElseUnderTheHomeFolder) {
  struct Case {
    const char* what;
    std::optional<std::string> xdg;  // nullopt: the absolute folder of the case
    bool under_home;
  };
  const Case cases[] = {
      {"empty", std::string(), true}, {"relative", std::string("data"), true}, {"absolute", std::nullopt, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir home, started_in, xdg;
    RunOptions o;
    o.stdin_text = "autoplay\nwait 9\nstate\n";
    o.env = {{"HOME", home.path.string()}, {"XDG_DATA_HOME", c.xdg ? *c.xdg : xdg.path.string()}};
    o.cwd = started_in.path;
    RunResult r = run_binary({"--headless", "--script", "-", "--level", "red", "1"}, o);
    ASSERT_TRUE(r.exited_with(0)) << r.describe();
    ASSERT_GE(nlohmann::json::parse(r.out)["global"]["saves"].get<int>(), 1);
    const std::filesystem::path base = c.under_home ? home.path / ".local" / "share" : xdg.path;
    EXPECT_TRUE(std::filesystem::is_regular_file(base / "velmo" / "Velmo Pilvex" / "velmo_pilvex.save"));
    EXPECT_TRUE(std::filesystem::is_empty(started_in.path)) << "nothing in the folder it was started from";
  }
}
