// Velmo Pilvex: start-up, command line, and the scripting interface.
#include <charconv>
#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <utility>

#include "engine/app.hpp"
#include "engine/driver.hpp"
#include "game/app/setup.hpp"
#include "game/app/commands.hpp"

namespace {

const char* kUsage =
    "usage: velmo-pilvex [options]\n"
    "  --headless            run without a window or sound device (needs --script)\n"
    "  --script FILE         read commands from FILE ('-' for standard input)\n"
    "  --data-dir DIR        keep the progress file in DIR instead of the user data folder\n"
    "  --level FAMILY N      open level N of a colour set directly (e.g. --level red 7)\n"
    "  --seed N              vary the random seed (whole number)\n"
    "  --window WxH          window size in points (e.g. 540x960)\n"
    "  --demo-ads            show stand-in ads, to check layouts with a banner\n"
    "  --dump-levels         print the level catalogue as JSON and exit\n"
    "  --help                this text\n";

int fail(const std::string& msg) {
  std::cerr << "velmo-pilvex: " << msg << "\n" << "try 'velmo-pilvex --help'\n";
  return 2;
}

std::optional<long long> whole(const std::string& s) {
  auto v = engine::ScriptRunner::number(s);
  // Converting a double beyond the range of long long is undefined, so "1e300" is
  // refused before the cast rather than by whatever the cast happens to give.
  if (!v || *v != std::floor(*v) || *v < -9.0e18 || *v > 9.0e18) return std::nullopt;
  return static_cast<long long>(*v);
}

// "WxH" with both sides whole numbers from 100 to 8192. Parsed strictly: sscanf's %d
// wraps an overlong number (4294967836 read as 540) and skips spaces and signs.
std::optional<std::pair<int, int>> window_size(const std::string& s) {
  const char* end = s.data() + s.size();
  int w = 0, h = 0;
  auto [x, ew] = std::from_chars(s.data(), end, w);
  if (ew != std::errc() || x == s.data() || x == end || *x != 'x') return std::nullopt;
  auto [e, eh] = std::from_chars(x + 1, end, h);
  if (eh != std::errc() || e != end || w < 100 || h < 100 || w > 8192 || h > 8192) return std::nullopt;
  return std::pair{w, h};
}

}  // namespace

int main(int argc, char** argv) {
#ifdef SIGXFSZ
  // A save that runs into a file-size limit raises SIGXFSZ, whose default ends the game.
  // Ignored, the write just fails, and the rating stays in memory as for any failed save.
  std::signal(SIGXFSZ, SIG_IGN);
#endif
  engine::AppOptions options = game::app_options();
  game::StartOptions start;
  std::optional<std::string> script;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](const char* what) -> std::optional<std::string> {
      if (i + 1 >= argc) return std::nullopt;
      (void)what;
      return std::string(argv[++i]);
    };
    if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      return 0;
    } else if (a == "--headless") {
      options.headless = true;
    } else if (a == "--script") {
      script = value("FILE");
      if (!script) return fail("--script needs a file name");
    } else if (a == "--data-dir") {
      auto d = value("DIR");
      if (!d || d->empty()) return fail("--data-dir needs a directory");
      options.data_dir = *d;
    } else if (a == "--level") {
      auto fam = value("FAMILY");
      auto num = value("N");
      if (!fam || !num) return fail("--level needs a colour set and a level number");
      auto n = whole(*num);
      if (!n || *n < 1 || *n > 25) return fail("--level: level number must be a whole number from 1 to 25: '" + *num + "'");
      if (!game::is_level_family(*fam)) return fail("--level: unknown colour set '" + *fam + "'");
      start.level = {*fam, static_cast<int>(*n)};
    } else if (a == "--seed") {
      auto s = value("N");
      auto n = s ? whole(*s) : std::nullopt;
      if (!n || *n < 0) return fail("--seed needs a whole number from 0");
      options.seed = static_cast<std::uint64_t>(*n);
    } else if (a == "--window") {
      auto s = value("WxH");
      auto size = s ? window_size(*s) : std::nullopt;
      if (!size) return fail("--window needs a size like 540x960");
      auto [w, h] = *size;
      options.window_w = w;
      options.window_h = h;
    } else if (a == "--demo-ads") {
      start.demo_ads = true;
    } else if (a == "--dump-levels") {
      start.dump_levels = true;
    } else {
      return fail("unknown option '" + a + "'");
    }
  }
  if (start.dump_levels) return game::dump_levels(std::cout);
  if (options.headless && !script) return fail("--headless needs --script (what should it do?)");

  std::ifstream file;
  if (script && *script != "-") {
    // A directory opens as a stream on Linux and then reads as an empty script, which
    // would run nothing and exit 0 as if all went well.
    std::error_code ec;
    if (!std::filesystem::is_directory(*script, ec)) file.open(*script);
    if (!file.is_open() || !file) return fail("cannot read script '" + *script + "' (missing, a directory, or unreadable)");
  }
  // Scripts run on the virtual clock, so what they see does not depend on the machine.
  options.virtual_clock = script.has_value();

  engine::App app(options);
  game::install(app, start);
  if (!script) return app.run();

  engine::Driver driver(app);
  engine::ScriptRunner runner;
  game::add_script_commands(runner);
  driver.frames(1);  // the first screen is up before the first command
  return runner.run(driver, *script == "-" ? std::cin : file, std::cout, std::cerr);
}
