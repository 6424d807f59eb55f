// How an App is set up: window, clock, the program's names, where its user data lies,
// the seed, and the size of the design its screens are laid out for. Read by the App
// and by the platform it opens.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/vec2.hpp"

namespace engine {

struct AppOptions {
  bool headless = false;       // offscreen window, no presenting, no sound device
  bool headless_sound = false;  // a sound device all the same (for testing the sound itself)
  // The sound device opened by the first sound, not at start (a browser's: it would stay
  // silent until the first touch anyway, and opening it is much of the start's work).
  bool sound_device_at_first_sound = false;
  bool virtual_clock = false;  // 60 frames a second of virtual time, no waiting
  std::string title = "App";
  std::string org = "app";
  // The window's size in points. With fit_window the first window is fitted to the display
  // instead (see platform/window_fit.hpp), and this size serves only where there is no
  // display to fit to. Headless runs always take this size.
  int window_w = 540, window_h = 960;
  bool fit_window = false;
  bool fullscreen = false;  // open in desktop fullscreen
  // Device pixels a window point where the platform draws into a picture of its own and
  // shows it in the window: what a display of that density shows, on any machine (2: a
  // HiDPI screen). 1: as many as the window gives.
  int pixel_density = 1;
  // Logical pixels the screens are laid out for: scaled to fit the window and grown along
  // its longer side. Unset (0 x 0), logical pixels are the window's points.
  Vec2 design_size{0, 0};
  // The design of a window wider than it is tall, laid out the same way; unset (0 x 0),
  // `design_size` serves every window.
  Vec2 landscape_design_size{0, 0};
  std::optional<std::filesystem::path> data_dir;  // overrides the per-user data directory
  std::uint64_t seed = 0;  // mixed into every clock seed
  // On the real clock a seed mixes the clock's whole ticks with the process's number;
  // unset, the steady clock and the process id. Tests hand in their own.
  std::function<std::uint64_t()> seed_clock;
  std::optional<std::uint64_t> seed_process;
  std::string program = "app";  // names the program in the lines it writes to standard error
};

}  // namespace engine
