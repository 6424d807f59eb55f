// The real program in a test: start-up, the process-wide objects and the first screen
// on the virtual clock, with a driver, the state and small waits. End-to-end tests play
// the game through it as a player would.
#pragma once
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/app.hpp"
#include "engine/driver.hpp"
#include "game/app/commands.hpp"
#include "game/app/setup.hpp"
#include "support/harness.hpp"
#include "support/platform_choice.hpp"

namespace testing_support {

struct GameRun {
  explicit GameRun(const std::filesystem::path& dir, int w = 720, int h = 1280, const game::StartOptions& start = {})
      : GameRun(headless_options(dir, w, h), start) {}
  explicit GameRun(const engine::AppOptions& options, const game::StartOptions& start = {})
      : app(make_test_platform(), options), d(app) {
    game::install(app, start);
    game::add_describers(d.describers());
    d.frames(1);
  }
  nlohmann::json state() const { return d.state(); }
  std::string screen() const { return app.current_scene() ? app.current_scene()->name() : ""; }
  void tap(const std::string& name) { ASSERT_TRUE(d.tap(name)) << "no visible " << name << " on " << screen(); }
  // Waits until the screen is `name` (at most `seconds`).
  bool wait_for(const std::string& name, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60) && screen() != name; ++i) d.frames(1);
    return screen() == name;
  }
  engine::App app;
  engine::Driver d;
};

// The screen centre of a board cell, from the board as the state gives it.
inline engine::Vec2 center_of(const nlohmann::json& board, int col, int row) {
  float o = board["offset"].get<float>();
  return {board["x_start"].get<float>() + o * (static_cast<float>(col) + 0.5f),
          board["y_start"].get<float>() + o * (static_cast<float>(row) + 0.5f)};
}

}  // namespace testing_support
