// The platform boundary. Everything above it speaks our own types (InputEvent,
// DrawList); the SDL2 implementation behind it is the only code that sees SDL.
#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/draw_list.hpp"
#include "engine/core/input.hpp"
#include "engine/core/services.hpp"

namespace engine {

struct AppOptions;

class Backend : public TextService, public AudioService {
 public:
  // Opens the window (hidden until the renderer exists) and the audio device, and gives the
  // window size in points. Returns "" when the window and renderer are up, else what failed
  // in the platform's own words. A missing audio device leaves the game silent, never failing.
  virtual std::string init(const AppOptions& options, int& window_w, int& window_h) = 0;
  virtual double clock_seconds() = 0;  // monotonic real time
  // Appends translated events; `logical` maps window points to logical pixels.
  virtual void poll(std::vector<InputEvent>& out, Vec2 logical) = 0;
  virtual void wait_for_event(double seconds) = 0;
  virtual void render(const DrawList& list, Vec2 logical, bool present) = 0;
  // RGBA pixels of the frame last rendered (before presenting).
  virtual bool read_pixels(std::vector<unsigned char>& rgba, int& w, int& h) = 0;
  virtual void set_window_size(int w, int h) = 0;
  virtual std::filesystem::path pref_path(const std::string& org, const std::string& app) = 0;
  virtual void delay(int ms) = 0;
  virtual void flush_pointer_events() = 0;
  virtual ~Backend() = default;
};

std::unique_ptr<Backend> make_sdl_backend();

}  // namespace engine
