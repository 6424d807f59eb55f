/*
 * Builds the headless App that tests run on and takes it down again. A TestApp first gets its
 * options from headless_options, which also sets the SDL environment variables, then makes the App
 * on the linked platform, then the driver, and last installs the game if asked. Its TempDir is the
 * first member, so it is destroyed last, after the driver and the App that use it.
 */
#include "support/harness.hpp"

#include <cstdlib>
#include <random>
#include <sstream>

#include "game/app/commands.hpp"
#include "game/app/setup.hpp"
#include "support/platform_choice.hpp"

namespace testing_support {

TempDir::TempDir() {
  std::random_device rd;
  auto base = std::filesystem::temp_directory_path();
  for (;;) {
    // create_directories returns true only when it made the directory, so a name that already
    // exists leads to another draw.
    path = base / ("velmo-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::error_code ec;
    if (std::filesystem::create_directories(path, ec)) break;
  }
}

TempDir::~TempDir() {
  std::error_code ec;
  // A test may have taken away its own write permission, which would stop the removal; the error
  // codes keep the destructor from throwing.
  std::filesystem::permissions(path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path, ec);
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  // A final line break adds no empty line, but one in the middle does: "a\n\nb\n" gives "a", ""
  // and "b".
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    out.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return out;
}

engine::AppOptions headless_options(const std::filesystem::path& data_dir, int w, int h) {
  ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
  ::setenv("SDL_RENDER_DRIVER", "software", 1);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  ::setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
  ::unsetenv("DISPLAY");
  engine::AppOptions o = game::app_options();
  o.headless = true;
  o.virtual_clock = true;
  o.data_dir = data_dir;
  o.window_w = w;
  o.window_h = h;
  return o;
}

std::unique_ptr<engine::App> make_app(const engine::AppOptions& options) {
  return std::make_unique<engine::App>(make_test_platform(), options);
}

TestApp::TestApp(bool with_game, int w, int h, bool sound) : TestApp(std::filesystem::path{}, with_game, w, h, sound) {}

TestApp::TestApp(const std::filesystem::path& data_dir, bool with_game, int w, int h, bool sound) {
  // A directory passed in by the caller is used as it is and outlives the TestApp; only its own is
  // removed.
  engine::AppOptions o = headless_options(data_dir.empty() ? dir.path : data_dir, w, h);
  o.headless_sound = sound;
  app = make_app(o);
  drive = std::make_unique<engine::Driver>(*app);
  if (with_game) {
    game::StartOptions s;
    s.first_screen = false;
    game::install(*app, s);
    game::add_describers(drive->describers());
  }
}

ScriptResult run_script(TestApp& t, const std::string& script, engine::ScriptRunner* runner) {
  engine::ScriptRunner own;
  engine::ScriptRunner& r = runner ? *runner : own;
  std::istringstream in(script);
  std::ostringstream out, err;
  int code = r.run(*t.drive, in, out, err);
  return {code, out.str(), err.str()};
}

}  // namespace testing_support
