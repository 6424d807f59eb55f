// Which of SDL's renderers draws the game: the accelerated one (a GPU, its present waiting
// for the display) where the machine has a graphics device, SDL's own software renderer
// everywhere else. Apart from SDL, so that the choice can be tested on any machine.
#pragma once
#include <string_view>

namespace engine::sdl {

struct RendererFacts {
  bool headless = false;
  int pixel_density = 1;          // above 1, the game draws a picture of its own in software
  bool driver_chosen = false;     // SDL_RENDER_DRIVER is set: SDL takes the one named
  bool graphics_device = false;   // /dev/dri (or a vendor's device node) is there
};

// Whether to ask SDL for an accelerated renderer with vsync first.
bool want_accelerated(const RendererFacts& f);
// A GL renderer whose rasterizer is itself software (a virtual display's Mesa): more memory
// and more CPU than SDL's software renderer for the same pictures, so that is taken instead.
bool gl_renderer_is_software(std::string_view gl_renderer_name);
// Whether SDL_RENDER_DRIVER (nullptr: unset) names one of SDL's GL renderers: then that
// GL is kept even where it rasterizes in software, as the player (or a test) asked.
bool gl_asked_for_by_name(const char* render_driver);
// Whether a present waits for the display, from what the renderer made says of itself: SDL's
// software renderer accepts the vsync flag but presents at once all the same.
bool present_waits_for_display(bool software_renderer, bool vsync_flag);

}  // namespace engine::sdl
