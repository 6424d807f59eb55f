// The game binary in a real X11 session on a laptop's 1366 x 768 screen (a virtual one:
// Xvfb, skipped where it is not installed): the first window fits the screen, the
// player's size wins, and fullscreen comes and goes.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/harness.hpp"
#include "support/run_binary.hpp"
#include "support/virtual_screen.hpp"

using testing_support::lines_of;
using testing_support::RunOptions;
using testing_support::RunResult;
using testing_support::run_binary;
using testing_support::TempDir;
using testing_support::VirtualScreen;

namespace {

// The window's part of each state the script printed.
std::vector<nlohmann::json> windows(const RunResult& r) {
  std::vector<nlohmann::json> out;
  for (const std::string& line : lines_of(r.out))
    if (!line.empty()) out.push_back(nlohmann::json::parse(line)["window"]);
  return out;
}

nlohmann::json window(int x, int y, int w, int h, bool fullscreen = false) {
  return {{"title", "Velmo Pilvex"}, {"position", {x, y}}, {"size", {w, h}}, {"minimum", {360, 480}}, {"fullscreen", fullscreen}};
}

}  // namespace

// 85 % of 768 is 653, 9 : 16 of it 367 wide: centred at (499, 57), wholly on the screen.
// It cannot be made smaller than 360 x 480; F11 fills the screen, Alt+Enter brings the
// window back; a size asked with --window wins, its title bar on the screen; --fullscreen
// starts in fullscreen, and F11 then gives the fitted window.
TEST(Desktop, OnALaptopScreenTheFirstWindowFitsAndFullscreenComesAndGoes) {
  VirtualScreen screen("1366x768");
  if (screen.display().empty()) {
    // The test command installs Xvfb: there, a missing one is a fault of the set-up.
    if (std::getenv("VELMO_EVERY_TEST")) FAIL() << "no virtual X server (Xvfb) started, and every test must run";
    GTEST_SKIP() << "no virtual X server (Xvfb) on this machine";
  }
  TempDir dir;
  struct Case {
    std::vector<std::string> args;
    std::string script;
    std::vector<nlohmann::json> seen;
  };
  const nlohmann::json fitted = window(499, 57, 367, 653), full = window(0, 0, 1366, 768, true);
  const Case cases[] = {
      {{}, "state\nkey F11\nwait 0.5\nstate\nkey Alt+Return\nwait 0.5\nstate\nresize 100 100\nstate\n",
       {fitted, full, fitted, window(499, 57, 360, 480)}},
      {{"--window", "540x960"}, "state\n", {window(413, 0, 540, 960)}},
      {{"--fullscreen"}, "wait 0.5\nstate\nkey F11\nwait 0.5\nstate\n", {full, fitted}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"--script", "-", "--data-dir", dir.path.string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(testing::PrintToString(c.args));
    RunOptions o;
    o.stdin_text = c.script;
    o.env = {{"DISPLAY", screen.display()}, {"SDL_VIDEODRIVER", "x11"}};
    const RunResult r = run_binary(args, o);
    ASSERT_TRUE(r.exited_with(0)) << r.describe();
    EXPECT_EQ(windows(r), c.seen);
  }
}
