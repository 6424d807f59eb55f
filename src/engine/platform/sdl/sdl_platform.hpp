// The SDL2 platform: an SDL window with SDL's renderer, SDL_ttf text and our own mixer on SDL's
// audio device.
#pragma once
#include <memory>

#include "engine/platform/platform.hpp"

namespace engine {

std::unique_ptr<Platform> make_sdl_platform();

}  // namespace engine
