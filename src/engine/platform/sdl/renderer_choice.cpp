/*
 * Stateless yes-or-no rules, computed from their arguments alone, for picking a renderer and
 * judging the one obtained.
 */
#include "engine/platform/sdl/renderer_choice.hpp"

namespace engine::sdl {

bool want_accelerated(const RendererFacts& f) {
  // These outrank a named driver: at density 2 the answer is false even with driver_chosen set.
  if (f.headless || f.pixel_density > 1) return false;
  return f.driver_chosen || f.graphics_device;
}

bool gl_renderer_is_software(std::string_view name) {
  // Found anywhere in the name, but case-sensitive: "software" alone does not match.
  for (std::string_view soft : {"llvmpipe", "softpipe", "swrast", "Software"})
    if (name.find(soft) != std::string_view::npos) return true;
  return false;
}

bool gl_asked_for_by_name(const char* render_driver) {
  if (!render_driver) return false;
  const std::string_view name(render_driver);
  // Whole names only, in lower case: "OpenGL" gives false.
  return name == "opengl" || name == "opengles2" || name == "opengles";
}

bool present_waits_for_display(bool software_renderer, bool vsync_flag) { return vsync_flag && !software_renderer; }

}  // namespace engine::sdl
