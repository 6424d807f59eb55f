// Every layout of the game, registered by its path.
#pragma once
#include "engine/app.hpp"

namespace game::layouts {

void register_all(engine::App& app);

void register_board_layouts(engine::App& app);    // scenes/Cuadrado, scenes/PiezaBall
void register_game_layouts(engine::App& app);     // scenes/ventanas/Game, scenes/poder/Ordenar_por_color
void register_results_layout(engine::App& app);   // scenes/ventanas/Perder
void register_menu_layouts(engine::App& app);     // Main, the colour-set screen, scenes/ventanas/nivel/SubLevel, timerSalir, the languages

}  // namespace game::layouts
