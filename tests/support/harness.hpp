// Test harness: a headless App on the virtual clock (60 frames a second) on the test
// program's platform (support/platform_choice.hpp), with a driver for pointer input and
// the state, and a fresh data directory of its own.
#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app.hpp"
#include "engine/driver.hpp"
#include "support/platform_choice.hpp"

namespace testing_support {

// A temporary directory removed when the object goes.
struct TempDir {
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::filesystem::path path;
};

// The lines of a program's output, without their line breaks.
std::vector<std::string> lines_of(const std::string& text);

engine::AppOptions headless_options(const std::filesystem::path& data_dir, int w = 720, int h = 1280);
// An App on the test program's platform.
std::unique_ptr<engine::App> make_app(const engine::AppOptions& options);

struct TestApp {
  // `with_game`: install the game (layouts, process-wide objects, what they add to the
  // state) without opening a screen. `sound`: with a sound device (SDL's dummy one), which
  // headless runs otherwise never open.
  explicit TestApp(bool with_game = false, int w = 720, int h = 1280, bool sound = false);
  explicit TestApp(const std::filesystem::path& data_dir, bool with_game = true, int w = 720, int h = 1280,
                   bool sound = false);
  TempDir dir;
  std::unique_ptr<engine::App> app;
  std::unique_ptr<engine::Driver> drive;
  nlohmann::json state() const { return drive->state(); }
};

// A script run by the scripting interface on a test App: its exit code and what it wrote.
struct ScriptResult {
  int code;
  std::string out, err;
};
// With the engine's own commands, or with `runner`'s.
ScriptResult run_script(TestApp& t, const std::string& script, engine::ScriptRunner* runner = nullptr);

}  // namespace testing_support
