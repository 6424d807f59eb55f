// The App on the SDL platform's real clock, with input that the device puts into SDL's own
// queue while the App is not looking.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "engine/app.hpp"
#include "engine/platform/sdl/sdl_platform.hpp"
#include "engine/widgets/button.hpp"
#include "support/device.hpp"
#include "support/harness.hpp"

using namespace engine;

// On the real clock a block waits while the device's input piles up in the platform's
// queue; after it, the pointer must be what the device says.
TEST(Clock, InputThatArrivesDuringABlockIsTrueToTheDeviceAfterIt) {
  testing_support::TempDir dir;
  AppOptions o = testing_support::headless_options(dir.path);
  o.virtual_clock = false;
  App app(make_sdl_platform(), o);
  app.register_layout("A", [](App&) {
    auto s = std::make_unique<Element>("ScreenA");
    auto* b = s->add_child(std::make_unique<Button>("go", "rect"));
    b->set_position({100, 100});
    b->set_size({200, 100});
    return s;
  });
  app.change_scene("A");
  app.step();
  auto* go = app.current_scene()->get_as<Button>("go");
  ASSERT_NE(go, nullptr);
  int pressed = 0, activated = 0;
  go->pressed.connect([&] { ++pressed; });
  go->activated.connect([&] { ++activated; });
  // The device's events come while the App is blocked (from another thread, as a real
  // mouse's do), each well inside the block.
  auto block_while = [&app](std::function<void()> device) {
    std::thread mouse([device] {
      std::this_thread::sleep_for(std::chrono::milliseconds(40));
      device();
    });
    app.block(250);
    mouse.join();
    app.step();
  };

  auto tap = [&app] {
    app.push_input({InputEvent::Type::pointer_press, {150, 150}});
    app.step();
    app.push_input({InputEvent::Type::pointer_release, {150, 150}});
    app.step();
  };

  // Held before the block, let go during it: the release counts after it.
  app.push_input({InputEvent::Type::pointer_press, {150, 150}});
  app.step();
  ASSERT_TRUE(app.pointer_down());
  block_while([] { testing_support::device_mouse_button(false, 150, 150); });
  EXPECT_FALSE(app.pointer_down());
  EXPECT_FALSE(go->held());
  EXPECT_EQ(activated, 1);
  tap();  // so the next tap is a tap
  EXPECT_EQ(activated, 2);

  // A whole tap made during the block acts on nothing after it, and leaves the pointer up.
  block_while([] {
    testing_support::device_mouse_button(true, 150, 150);
    testing_support::device_mouse_button(false, 150, 150);
  });
  EXPECT_FALSE(app.pointer_down());
  EXPECT_EQ(pressed, 2);
  EXPECT_EQ(activated, 2);
  // A press during the block that is still held afterwards: its release does nothing, and
  // the tap after it works.
  block_while([] { testing_support::device_mouse_button(true, 150, 150); });
  EXPECT_FALSE(app.pointer_down());
  testing_support::device_mouse_button(false, 150, 150);
  app.step();
  EXPECT_EQ(activated, 2);
  tap();
  EXPECT_EQ(pressed, 3);
  EXPECT_EQ(activated, 3);
}
