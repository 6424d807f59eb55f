// The keys of the scripting interface's `state` whose spelling is not their English name:
// stored scripts, the tests and the web page read them, so each keeps its spelling under
// an English name. Keys spelled in English are written as they are.
#pragma once

namespace game::keys {

// `global`
inline constexpr const char* kMoves = "movimientos";
inline constexpr const char* kScore = "puntuacion";
inline constexpr const char* kTotalSquares = "piezas_totales";
inline constexpr const char* kSelection = "nivel_select";
inline constexpr const char* kFamily = "color";
inline constexpr const char* kSetRow = "nivel";
inline constexpr const char* kLevelNumber = "subnivel";
inline constexpr const char* kStars = "estrellas";  // the stars table; on the results screen, the stars earned
// the game screen (`board`, `game`)
inline constexpr const char* kFilledSquares = "piezas_colocadas";
inline constexpr const char* kCompleted = "nivel_completado";
inline constexpr const char* kPictureName = "nombre_fin";
inline constexpr const char* kPowerUp = "poder";
inline constexpr const char* kCost = "coste";
inline constexpr const char* kTarget = "objetivo";
inline constexpr const char* kHint = "pista";
inline constexpr const char* kActive = "activa";
// the results screen
inline constexpr const char* kResultsScreen = "perder";
inline constexpr const char* kAnimationEnded = "finalizado";
inline constexpr const char* kRetry = "reintentar";
inline constexpr const char* kNext = "siguiente";
// the exit guard
inline constexpr const char* kArmed = "salir";
// the main menu and the settings
inline constexpr const char* kNumbers = "numeros";
// the ad service
inline constexpr const char* kNoAds = "sin_anuncios";
inline constexpr const char* kIsReal = "isReal";

}  // namespace game::keys
