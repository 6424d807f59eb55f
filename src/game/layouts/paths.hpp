// The layout path of every screen and element layout of the game.
#pragma once

namespace game::layouts {

inline constexpr const char* kMain = "Main";
inline constexpr const char* kColores = "scenes/ventanas/nivel/Colores";  // the colour-set screen
inline constexpr const char* kSubLevel = "scenes/ventanas/nivel/SubLevel";
inline constexpr const char* kGame = "scenes/ventanas/Game";
inline constexpr const char* kPerder = "scenes/ventanas/Perder";
inline constexpr const char* kCuadrado = "scenes/Cuadrado";
inline constexpr const char* kPiezaBall = "scenes/PiezaBall";
inline constexpr const char* kOrdenarPorColor = "scenes/poder/Ordenar_por_color";
inline constexpr const char* kTimerSalir = "timerSalir";

}  // namespace game::layouts
