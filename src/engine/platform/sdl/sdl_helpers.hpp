// What every part of the SDL platform says and converts alike.
#pragma once
#include <SDL.h>

#include <string>

#include "engine/core/color.hpp"

namespace engine::sdl {

// One line on standard error, for what the player should know of the platform.
void say(const std::string& program, const std::string& line);
// SDL's word for its last failure, or that it gave none: a message never ends in a bare colon.
std::string sdl_error();

SDL_Color to_sdl(Color c);

}  // namespace engine::sdl
