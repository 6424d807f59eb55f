// The per-user data folder as SDL finds it (on Linux ~/.local/share/ORG/APP/).
#include "engine/platform/sdl/sdl_user_data.hpp"

#include <SDL.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace engine::sdl {

std::filesystem::path SdlUserData::folder(const std::string& org, const std::string& app) {
  // By the XDG rule an empty or relative XDG_DATA_HOME is ignored, and ~/.local/share
  // used. SDL takes it as it is: the progress would go to the root or to whatever folder
  // the game was started from, and seem lost when started from another.
  std::optional<std::string> ignored;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] != '/') {
    ignored = xdg;
    ::unsetenv("XDG_DATA_HOME");
  }
  char* p = SDL_GetPrefPath(org.c_str(), app.c_str());
  if (ignored) ::setenv("XDG_DATA_HOME", ignored->c_str(), 1);
  if (!p) return std::filesystem::current_path();
  std::filesystem::path out(p);
  SDL_free(p);
  return out;
}

}  // namespace engine::sdl
