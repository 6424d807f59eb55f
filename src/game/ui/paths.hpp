// The layout path of every screen and element layout of the game.
#pragma once

namespace game::layouts {

inline constexpr const char* kMain = "Main";
inline constexpr const char* kSetChoice = "scenes/ventanas/nivel/Colores";  // the colour-set screen
inline constexpr const char* kLevelChoice = "scenes/ventanas/nivel/SubLevel";
inline constexpr const char* kGame = "scenes/ventanas/Game";
inline constexpr const char* kResultsScreen = "scenes/ventanas/Perder";
inline constexpr const char* kGallery = "scenes/ventanas/Gallery";
inline constexpr const char* kSquare = "scenes/Cuadrado";
inline constexpr const char* kBall = "scenes/PiezaBall";
inline constexpr const char* kHueSortToken = "scenes/poder/Ordenar_por_color";
inline constexpr const char* kExitGuard = "timerSalir";
inline constexpr const char* kLanguages = "scenes/ventanas/Languages";  // the language choice
inline constexpr const char* kDailyScreen = "scenes/ventanas/Daily";  // the daily board's screen

}  // namespace game::layouts
