// The files embedded into the game at build time (see cmake/embed.cmake).
#pragma once
#include <span>

#include "engine/core/resources.hpp"

std::span<const engine::Resource> velmo_assets();

namespace game {
// Makes the embedded files known to the engine's resource lookup; safe to call often.
void ensure_assets();
}  // namespace game
