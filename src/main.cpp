// Velmo Pilvex: start-up, command line, and the scripting interface.
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/app.hpp"
#include "engine/core/calendar.hpp"
#include "engine/core/text_checks.hpp"
#include "engine/driver.hpp"
#include "engine/platform/sdl/sdl_platform.hpp"
#include "game/app/commands.hpp"
#include "game/app/setup.hpp"
#include "game/language/language.hpp"
#include "game/levels/limits.hpp"

namespace {

const char* kUsage =
    "usage: velmo-pilvex [options]\n"
    "  --headless            run without a window or sound device (needs --script)\n"
    "  --script FILE         read commands from FILE ('-' for standard input)\n"
    "  --real-clock          run the script on the real clock, as in play (for measuring)\n"
    "  --data-dir DIR        keep the progress file in DIR instead of the user data folder\n"
    "  --level FAMILY N      open level N of a colour set directly (e.g. --level red 7)\n"
    "  --language CODE       speak this language (e.g. --language de); unset, the one chosen\n"
    "                        on the main menu, else the system's (LC_ALL, LC_MESSAGES, LANG)\n"
    "  --seed N              vary the random seed (whole number)\n"
    "  --date YYYY-MM-DD     play as on that day (the daily picture and its streak)\n"
    "  --window WxH          window size in points (e.g. 540x960); unset, 85 % of the screen's height\n"
    "  --fullscreen          start in fullscreen (F11 or Alt+Enter toggles it)\n"
    "  --pixel-density N     draw N device pixels a point (2 shows a HiDPI screen's picture)\n"
    "  --demo-ads            show stand-in ads, to check layouts with a banner\n"
    "  --dump-levels         print the level catalogue as JSON and exit\n"
    "  --version             the game's version\n"
    "  --help                this text\n";

int fail(const std::string& msg) {
  std::cerr << "velmo-pilvex: " << engine::printable(msg) << "\n" << "try 'velmo-pilvex --help'\n";
  return 2;
}

// "WxH" with both sides whole numbers from 100 to 8192, written as plain digits.
std::optional<std::pair<int, int>> window_size(std::string_view s) {
  const auto x = s.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  auto w = engine::plain_whole(s.substr(0, x)), h = engine::plain_whole(s.substr(x + 1));
  if (!w || !h || *w < 100 || *h < 100 || *w > 8192 || *h > 8192) return std::nullopt;
  return std::pair{static_cast<int>(*w), static_cast<int>(*h)};
}

// "en, de, es, ...": what --language takes.
std::string language_codes() {
  std::string out;
  for (const engine::Translation& t : game::languages()) out += (out.empty() ? "" : ", ") + std::string(t.code);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
#if defined(__GLIBC__)
  // One malloc arena for every thread, set before there is any other. With an arena each,
  // the painting workers keep what was freed in theirs, even with what the caches let go of
  // given back: red 1 played 300 times over in a window ends at 35.2 MiB (37.7 at the
  // most), with two arenas at 31.4 (34.4); in one it stays at 30.2-30.4 from the tenth
  // play to the last (32.0).
  // It costs the first frame about half a millisecond, the workers' allocations waiting
  // for each other (`scripts/bench.sh --replays 300` shows the creep).
  mallopt(M_ARENA_MAX, 1);
#endif
#ifdef SIGXFSZ
  // A save that runs into a file-size limit raises SIGXFSZ, whose default ends the game.
  // Ignored, the write just fails, and the rating stays in memory as for any failed save.
  std::signal(SIGXFSZ, SIG_IGN);
#endif
  engine::AppOptions options = game::app_options();
  game::StartOptions start;
  std::optional<std::string> script;
  bool real_clock = false;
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
    } else if (a == "--version") {
      std::cout << "velmo-pilvex " VELMO_VERSION "\n";
      return 0;
    } else if (a == "--headless") {
      options.headless = true;
    } else if (a == "--script") {
      script = value("FILE");
      if (!script) return fail("--script needs a file name");
    } else if (a == "--real-clock") {
      real_clock = true;
    } else if (a == "--data-dir") {
      auto d = value("DIR");
      if (!d || d->empty()) return fail("--data-dir needs a directory");
      options.data_dir = *d;
    } else if (a == "--level") {
      auto fam = value("FAMILY");
      auto num = value("N");
      if (!fam || !num) return fail("--level needs a colour set and a level number");
      auto n = engine::plain_whole(*num);
      if (!n || *n < 1 || *n > game::kLevelsPerSet)
        return fail("--level: level number must be a whole number from 1 to " + std::to_string(game::kLevelsPerSet) + ": '" + *num + "'");
      if (!game::is_level_family(*fam)) return fail("--level: unknown colour set '" + *fam + "'");
      start.level = {*fam, static_cast<int>(*n)};
    } else if (a == "--language") {
      auto code = value("CODE");
      if (!code) return fail("--language needs a language code (" + language_codes() + ")");
      if (!game::find_language(*code)) return fail("--language: the game does not speak '" + *code + "' (it speaks " + language_codes() + ")");
      start.language = *code;
    } else if (a == "--seed") {
      auto s = value("N");
      if (!s) return fail("--seed needs a whole number from 0");
      auto n = engine::plain_whole(*s);
      if (!n) return fail("--seed needs a whole number from 0: '" + *s + "'");
      options.seed = *n;
    } else if (a == "--date") {
      auto s = value("YYYY-MM-DD");
      auto d = s ? engine::parse_date(*s) : std::nullopt;
      if (!d) return fail("--date needs a day of the calendar like 2027-01-05" + (s ? ": '" + *s + "'" : std::string()));
      start.date = *d;
    } else if (a == "--window") {
      auto s = value("WxH");
      if (!s) return fail("--window needs a size like 540x960");
      auto size = window_size(*s);
      if (!size) return fail("--window needs a size like 540x960: '" + *s + "'");
      auto [w, h] = *size;
      options.window_w = w;
      options.window_h = h;
      options.fit_window = false;
    } else if (a == "--fullscreen") {
      options.fullscreen = true;
    } else if (a == "--pixel-density") {
      auto s = value("N");
      auto n = s ? engine::plain_whole(*s) : std::nullopt;
      if (!n || *n < 1 || *n > 4) return fail("--pixel-density needs a whole number from 1 to 4" + (s ? ": '" + *s + "'" : std::string()));
      options.pixel_density = static_cast<int>(*n);
    } else if (a == "--demo-ads") {
      start.demo_ads = true;
    } else if (a == "--dump-levels") {
      start.dump_levels = true;
    } else {
      return fail("unknown option '" + a + "'");
    }
  }
  if (start.dump_levels) return game::dump_levels(std::cout);
  start.system_languages = engine::languages_from_environment([](const char* name) { return std::getenv(name); });
  if (options.headless && !script) return fail("--headless needs --script (what should it do?)");
  if (real_clock && !script) return fail("--real-clock needs --script (without one the clock is real anyway)");

  std::ifstream file;
  if (script && *script != "-") {
    // A directory opens as a stream on Linux and then reads as an empty script, which
    // would run nothing and exit 0 as if all went well.
    std::error_code ec;
    if (!std::filesystem::is_directory(*script, ec)) file.open(*script);
    if (!file.is_open() || !file) return fail("cannot read script '" + *script + "' (missing, a directory, or unreadable)");
  }
  // Scripts run on the virtual clock, so what they see does not depend on the machine;
  // on the real one when asked, so that a benchmark can see what play costs.
  options.virtual_clock = script.has_value() && !real_clock;

  std::unique_ptr<engine::Platform> platform = engine::make_sdl_platform();
  // The per-user folder is looked up once, here, and the App keeps it. Nothing starts a
  // thread before the window: the progress file is read when first needed.
  if (!options.data_dir) options.data_dir = platform->user_data().folder(options.org, options.title);
  engine::App app(std::move(platform), options);
  if (!app.platform_error().empty()) {
    // Without a window there is no game to run: say why, in one line, and end.
    std::cerr << "velmo-pilvex: " << engine::printable(app.platform_error()) << "\n";
    return 1;
  }
  game::install(app, start);
  if (!script) return app.run();

  engine::Driver driver(app);
  game::add_describers(driver.describers());
  engine::ScriptRunner runner;
  game::add_script_commands(runner);
  driver.frames(1);  // the first screen is up before the first command
  return runner.run(driver, *script == "-" ? std::cin : file, std::cout, std::cerr);
}
