// The files embedded into the game at build time (see cmake/embed.cmake).
#pragma once
#include <span>

#include "engine/core/resources.hpp"

std::span<const engine::Resource> velmo_assets();

namespace game {
// Makes the embedded files known to the engine's resource lookup; safe to call often.
void ensure_assets();

// The game's sounds among them.
namespace sounds {
inline constexpr const char* kCorrect = "resources/sounds/correct.wav";  // a ball stays on its square
inline constexpr const char* kWrong = "resources/sounds/wrong.wav";      // a ball goes back to the tray
inline constexpr const char* kLevelComplete = "resources/sounds/level_complete.wav";
inline constexpr const char* kMusic = "resources/sounds/music.wav";
inline constexpr const char* kRise01 = "resources/sounds/Rise01.wav";  // the bronze star
inline constexpr const char* kRise02 = "resources/sounds/Rise02.wav";  // the silver star
inline constexpr const char* kRise03 = "resources/sounds/Rise03.wav";  // the gold star
inline constexpr const char* kClick = "resources/sounds/click.wav";    // a button pressed
}  // namespace sounds

}  // namespace game
