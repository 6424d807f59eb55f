// The platform an App runs on, handed to it by whoever makes the App, in parts with one
// job each: the window with its events and the clock, the renderer of the draw list,
// text, audio, and the user data folder. Everything above it speaks our own types
// (InputEvent, DrawList). The SDL platform (engine/platform/sdl) is the one of play; the
// null platform (engine/platform/null) runs the core and the game without a window.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/draw_list.hpp"
#include "engine/core/input.hpp"
#include "engine/core/services.hpp"

namespace engine {

struct AppOptions;
class Painters;

// What the window is like now, in window points.
struct WindowInfo {
  int x = 0, y = 0, w = 0, h = 0;
  int min_w = 0, min_h = 0;  // the smallest size it can be dragged to; 0 x 0 for none
  bool fullscreen = false;
  std::string title;
};

// The window, what happens to it and in it, and the real clock.
class Window {
 public:
  virtual ~Window() = default;
  virtual double clock_seconds() = 0;  // monotonic real time
  // Appends the translated events; `logical` maps window points to logical pixels.
  virtual void poll(std::vector<InputEvent>& out, Vec2 logical) = 0;
  virtual void wait_for_event(double seconds) = 0;
  // Asks for a size and gives the size the window took (never below its minimum, and a
  // fullscreen window keeps the screen's). The App takes that size at once: the window's
  // own notices of it are not passed on.
  virtual std::pair<int, int> set_size(int w, int h) = 0;
  // Desktop fullscreen on or off; off, the window is back where and as large as it was.
  virtual void set_fullscreen(bool on) = 0;
  // The window's picture for the system (task bar, window list, switcher): straight-alpha
  // RGBA, w x h pixels.
  virtual void set_icon(const std::vector<std::uint8_t>& rgba, int w, int h) = 0;
  virtual WindowInfo info() const = 0;
  virtual void delay(int ms) = 0;
  // False where the frame loop belongs to the host (a browser calls each frame and draws
  // nothing until it returns): no frame may wait there, so a block becomes a pause.
  virtual bool can_block() const { return true; }
  // Frames a second of the display the window is on; 0 when it does not say.
  virtual int refresh_rate() { return 0; }
  // Puts a text on the system's clipboard, for the player to paste elsewhere; false when
  // it could not.
  virtual bool set_clipboard(const std::string& /*text*/) { return false; }
};

// Draws a frame's draw list into the window; pictures are painted by `painters`.
class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual void render(const DrawList& list, const Painters& painters, Vec2 logical, bool present) = 0;
  // Paints and keeps the pictures the list's frame needs, drawing nothing, for `seconds`
  // at most (0: all of them; at least one a call): the frame's render then only draws.
  // True once all are painted (at once where nothing is kept).
  virtual bool prepare(const DrawList& list, const Painters& painters, Vec2 logical, double seconds) {
    (void)list, (void)painters, (void)logical, (void)seconds;
    return true;
  }
  // RGBA pixels of the frame last rendered (before presenting); false when there are none.
  virtual bool read_pixels(std::vector<unsigned char>& rgba, int& w, int& h) = 0;
  // A present waits for the display's next refresh, so frames never come faster.
  virtual bool vsync() const { return false; }
};

class UserData {
 public:
  virtual ~UserData() = default;
  // The per-user folder for the program's files.
  virtual std::filesystem::path folder(const std::string& org, const std::string& app) = 0;
};

class Platform {
 public:
  virtual ~Platform() = default;
  // Opens the window (hidden until the renderer exists) and the audio device, and gives the
  // window size in points. Returns "" when the window and renderer are up, else what failed
  // in the platform's own words. A missing audio device leaves the game silent, never failing.
  virtual std::string open(const AppOptions& options, int& window_w, int& window_h) = 0;
  virtual Window& window() = 0;
  virtual Renderer& renderer() = 0;
  virtual TextService& text() = 0;
  virtual AudioService& audio() = 0;
  virtual UserData& user_data() = 0;
};

}  // namespace engine
