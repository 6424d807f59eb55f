// A test fixture with the game installed on a headless App and no screen open yet:
// quick access to the App, its driver and `global`, and a way to open a screen.
#pragma once
#include <gtest/gtest.h>

#include "engine/app.hpp"
#include "engine/driver.hpp"
#include "game/state/global.hpp"
#include "support/harness.hpp"

namespace testing_support {

struct GameTest : ::testing::Test {
  TestApp t{true};
  engine::App& app() { return *t.app; }
  engine::Driver& drive() { return *t.drive; }
  game::Global& g() { return *game::global(app()); }

  // Switches to the layout and runs `frames` frames, so it is built and has run.
  void open(const char* path, int frames = 1) {
    ASSERT_TRUE(app().change_scene(path)) << path;
    drive().frames(frames);
    ASSERT_EQ(app().current_scene_path(), path);
  }
};

}  // namespace testing_support
