// The whole game under valgrind: a scripted player walks through every screen (home,
// colour sets, levels, a game played to the end, results, retry, the way back, the
// back-button guard, quitting) and not one block may be lost for good, nor any memory
// error happen. In the sanitizer build LeakSanitizer checks every test already.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/harness.hpp"
#include "support/run_binary.hpp"

namespace fs = std::filesystem;
using testing_support::RunOptions;
using testing_support::RunResult;
using testing_support::run_binary;
using testing_support::TempDir;

#if defined(__SANITIZE_ADDRESS__)
#define VELMO_ASAN_BUILD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELMO_ASAN_BUILD 1
#endif
#endif

namespace {

fs::path find_in_path(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path ? path : "");
  for (std::string d; std::getline(dirs, d, ':');) {
    fs::path p = fs::path(d.empty() ? "." : d) / name;
    if (::access(p.c_str(), X_OK) == 0) return p;
  }
  return {};
}

struct Session {
  const char* what;
  std::vector<std::string> options;
  const char* script;
  // The screen at each `state` line; a `state` after the game has quit prints nothing.
  std::vector<std::string> screens;
};

const Session kSessions[] = {
    {"through the menus, with stand-in ads",
     {"--demo-ads"},
     "state\n"
     "tap Mute\nwait 0.2\ntap Mute\n"
     "tap jugar\nwait 1\nstate\n"
     "tap red\nwait 1\nstate\n"
     "tap 1\nwait 1\nstate\n"
     "autoplay\nwait 8\nstate\n"
     "tap reintentar\nwait 1\nstate\n"
     "tap volver\nwait 1\nstate\n"
     "back\nwait 0.2\nback\nwait 1\nstate\n"
     "tap jugar\nwait 1\ntap rainbow\nwait 1\ntap 2\nwait 1\nautoplay\nwait 8\ntap home\nwait 1\nstate\n"
     "back\nwait 0.2\nback\nwait 1\nstate\n",
     {"Main", "Colores", "SubLevel", "Game", "Perder", "Game", "SubLevel", "Main", "Main"}},
    {"a level opened from the command line, without ads",
     {"--level", "red", "1"},
     "state\nautoplay\nwait 8\nstate\ntap home\nwait 1\nstate\nback\nwait 0.2\nback\nwait 1\nstate\n",
     {"Game", "Perder", "Main"}},
};

}  // namespace

TEST(LeakCheck, EveryScreenUnderValgrind) {
#ifdef VELMO_ASAN_BUILD
  GTEST_SKIP() << "the sanitizer build: LeakSanitizer checks every test already, and valgrind cannot run it";
#endif
  if (!std::getenv("VELMO_LEAK_CHECK"))
    GTEST_SKIP() << "runs as the CTest test leak_check (ctest -L leak), or with VELMO_LEAK_CHECK=1";
  const fs::path valgrind = find_in_path("valgrind");
  if (valgrind.empty()) {
    // The test command installs valgrind: there, a missing one is a fault of the set-up.
    if (std::getenv("VELMO_EVERY_TEST")) FAIL() << "valgrind is not installed, and every test must run";
    GTEST_SKIP() << "valgrind is not installed";
  }

  for (const Session& s : kSessions) {
    SCOPED_TRACE(s.what);
    TempDir dir;
    std::vector<std::string> args{"-q",
                                  "--leak-check=full",
                                  "--show-leak-kinds=definite",
                                  "--errors-for-leak-kinds=definite",
                                  "--error-exitcode=99",
                                  "--suppressions=" + std::string(VELMO_SOURCE_DIR) + "/tests/valgrind.supp",
                                  testing_support::game_binary().string(),
                                  "--headless",
                                  "--script",
                                  "-",
                                  "--data-dir",
                                  dir.path.string()};
    args.insert(args.end(), s.options.begin(), s.options.end());
    RunOptions o;
    o.program = valgrind;
    o.stdin_text = s.script;
    o.timeout = std::chrono::seconds(240);
    RunResult r = run_binary(args, o);
    ASSERT_TRUE(r.exited_with(0)) << (r.exit_code == 99 ? "valgrind found a leak or a memory error\n" : "")
                                  << r.describe();
    EXPECT_TRUE(r.err.empty()) << r.err;

    // The session really went where it meant to: a leak check of the wrong screens proves little.
    std::vector<std::string> screens;
    std::istringstream lines(r.out);
    for (std::string l; std::getline(lines, l);) {
      nlohmann::json j = nlohmann::json::parse(l, nullptr, false);
      screens.push_back(j.is_object() && j.contains("screen") ? j["screen"].get<std::string>() : "?");
    }
    EXPECT_EQ(screens, s.screens);
  }
}
