// What every part of the SDL platform says and converts alike.
#pragma once
#include <SDL.h>

#include <string>

#include "engine/core/color.hpp"

namespace engine::sdl {

// One line on standard error, for what the player should know of the platform.
void say(const std::string& program, const std::string& line);

SDL_Color to_sdl(Color c);

}  // namespace engine::sdl
