// Velmo Pilvex: start-up, command line, and the scripting interface.
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>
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

// What the command line asks for. `exit` is set when the game is to end at once with it:
// after --help or --version, or on a line it cannot take (said on standard error).
struct CommandLine {
  engine::AppOptions app = game::app_options();
  game::StartOptions start;
  std::optional<std::string> script;
  bool real_clock = false;
  std::optional<int> exit;
};

// The words after an option, as many as it takes.
using Values = std::vector<std::string>;

// One option of the command line: its names, how many words it takes after it, what it
// needs (said when the line ends before them, or when they do not do), and what it does
// with them (it answers what is wrong with them, or nothing).
struct Option {
  const char* name;
  const char* other_name;
  int values;
  std::string needs;
  std::string (*apply)(CommandLine&, const Values&, const std::string& needs);
};

// `what`, and the word it was given, for an option whose word does not do.
std::string given(const std::string& what, const std::string& word) { return what + ": '" + word + "'"; }

std::vector<Option> options() {
  return {
      {"--help", "-h", 0, "",
       [](CommandLine& line, const Values&, const std::string&) {
         std::cout << kUsage;
         line.exit = 0;
         return std::string();
       }},
      {"--version", nullptr, 0, "",
       [](CommandLine& line, const Values&, const std::string&) {
         std::cout << "velmo-pilvex " VELMO_VERSION "\n";
         line.exit = 0;
         return std::string();
       }},
      {"--headless", nullptr, 0, "",
       [](CommandLine& line, const Values&, const std::string&) {
         line.app.headless = true;
         return std::string();
       }},
      {"--script", nullptr, 1, "--script needs a file name",
       [](CommandLine& line, const Values& v, const std::string&) {
         line.script = v[0];
         return std::string();
       }},
      {"--real-clock", nullptr, 0, "",
       [](CommandLine& line, const Values&, const std::string&) {
         line.real_clock = true;
         return std::string();
       }},
      {"--data-dir", nullptr, 1, "--data-dir needs a directory",
       [](CommandLine& line, const Values& v, const std::string& needs) {
         if (v[0].empty()) return needs;
         line.app.data_dir = v[0];
         return std::string();
       }},
      {"--level", nullptr, 2, "--level needs a colour set and a level number",
       [](CommandLine& line, const Values& v, const std::string&) {
         auto n = engine::plain_whole(v[1]);
         if (!n || *n < 1 || *n > game::kLevelsPerSet)
           return "--level: level number must be a whole number from 1 to " + std::to_string(game::kLevelsPerSet) + ": '" + v[1] + "'";
         if (!game::is_level_family(v[0])) return "--level: unknown colour set '" + v[0] + "'";
         line.start.level = {v[0], static_cast<int>(*n)};
         return std::string();
       }},
      {"--language", nullptr, 1, "--language needs a language code (" + language_codes() + ")",
       [](CommandLine& line, const Values& v, const std::string&) {
         if (!game::find_language(v[0])) return "--language: the game does not speak '" + v[0] + "' (it speaks " + language_codes() + ")";
         line.start.language = v[0];
         return std::string();
       }},
      {"--seed", nullptr, 1, "--seed needs a whole number from 0",
       [](CommandLine& line, const Values& v, const std::string& needs) {
         auto n = engine::plain_whole(v[0]);
         if (!n) return given(needs, v[0]);
         line.app.seed = *n;
         return std::string();
       }},
      {"--date", nullptr, 1, "--date needs a day of the calendar like 2027-01-05",
       [](CommandLine& line, const Values& v, const std::string& needs) {
         auto d = engine::parse_date(v[0]);
         if (!d) return given(needs, v[0]);
         line.start.date = *d;
         return std::string();
       }},
      {"--window", nullptr, 1, "--window needs a size like 540x960",
       [](CommandLine& line, const Values& v, const std::string& needs) {
         auto size = window_size(v[0]);
         if (!size) return given(needs, v[0]);
         std::tie(line.app.window_w, line.app.window_h) = *size;
         line.app.fit_window = false;
         return std::string();
       }},
      {"--fullscreen", nullptr, 0, "",
       [](CommandLine& line, const Values&, const std::string&) {
         line.app.fullscreen = true;
         return std::string();
       }},
      {"--pixel-density", nullptr, 1, "--pixel-density needs a whole number from 1 to 4",
       [](CommandLine& line, const Values& v, const std::string& needs) {
         auto n = engine::plain_whole(v[0]);
         if (!n || *n < 1 || *n > 4) return given(needs, v[0]);
         line.app.pixel_density = static_cast<int>(*n);
         return std::string();
       }},
      {"--demo-ads", nullptr, 0, "",
       [](CommandLine& line, const Values&, const std::string&) {
         line.start.demo_ads = true;
         return std::string();
       }},
      {"--dump-levels", nullptr, 0, "",
       [](CommandLine& line, const Values&, const std::string&) {
         line.start.dump_levels = true;
         return std::string();
       }},
  };
}

// The options in their order; the first that ends the game (or cannot be taken) stops it.
CommandLine read_command_line(int argc, char** argv) {
  CommandLine line;
  const std::vector<Option> table = options();
  for (int i = 1; i < argc && !line.exit; ++i) {
    const std::string word = argv[i];
    auto o = std::find_if(table.begin(), table.end(),
                          [&](const Option& o) { return word == o.name || (o.other_name && word == o.other_name); });
    if (o == table.end()) {
      line.exit = fail("unknown option '" + word + "'");
    } else if (i + o->values >= argc) {
      line.exit = fail(o->needs);
    } else {
      const Values values(argv + i + 1, argv + i + 1 + o->values);
      i += o->values;
      if (std::string wrong = o->apply(line, values, o->needs); !wrong.empty()) line.exit = fail(wrong);
    }
  }
  return line;
}

// What the options ask that cannot be done together, or nothing.
std::string at_odds(const CommandLine& line) {
  if (line.app.headless && !line.script) return "--headless needs --script (what should it do?)";
  if (line.real_clock && !line.script) return "--real-clock needs --script (without one the clock is real anyway)";
  return {};
}

// Opens the script's file ('-' is standard input, left closed): false if it cannot be read.
bool open_script(const std::string& script, std::ifstream& file) {
  if (script == "-") return true;
  // A directory opens as a stream on Linux and then reads as an empty script, which
  // would run nothing and exit 0 as if all went well.
  std::error_code ec;
  if (!std::filesystem::is_directory(script, ec)) file.open(script);
  return file.is_open() && file;
}

// Runs the script's commands on the game, the first screen up before the first of them.
int run_script(engine::App& app, std::istream& commands) {
  engine::Driver driver(app);
  game::add_describers(driver.describers());
  engine::ScriptRunner runner;
  game::add_script_commands(runner);
  driver.frames(1);
  return runner.run(driver, commands, std::cout, std::cerr);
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
  CommandLine line = read_command_line(argc, argv);
  if (line.exit) return *line.exit;
  engine::AppOptions& options = line.app;
  game::StartOptions& start = line.start;
  if (start.dump_levels) return game::dump_levels(std::cout);
  start.system_languages = engine::languages_from_environment([](const char* name) { return std::getenv(name); });
  if (std::string wrong = at_odds(line); !wrong.empty()) return fail(wrong);
  std::ifstream file;
  if (line.script && !open_script(*line.script, file))
    return fail("cannot read script '" + *line.script + "' (missing, a directory, or unreadable)");
  // Scripts run on the virtual clock, so what they see does not depend on the machine;
  // on the real one when asked, so that a benchmark can see what play costs.
  options.virtual_clock = line.script.has_value() && !line.real_clock;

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
  if (!line.script) return app.run();
  return run_script(app, *line.script == "-" ? std::cin : file);
}
