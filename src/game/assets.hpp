// The files embedded into the game at build time (see cmake/embed.cmake).
#pragma once
#include <span>

#include "engine/core/resources.hpp"

std::span<const engine::Resource> velmo_assets();
