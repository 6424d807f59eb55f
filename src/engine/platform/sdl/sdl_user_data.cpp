// The per-user data folder as SDL finds it (on Linux ~/.local/share/ORG/APP/).
#include "engine/platform/sdl/sdl_user_data.hpp"

#include <SDL.h>

namespace engine::sdl {

std::filesystem::path SdlUserData::folder(const std::string& org, const std::string& app) {
  char* p = SDL_GetPrefPath(org.c_str(), app.c_str());
  if (!p) return std::filesystem::current_path();
  std::filesystem::path out(p);
  SDL_free(p);
  return out;
}

}  // namespace engine::sdl
