/*
 * One call hands the same app to four registrars, one per layout group.
 */
#include "game/layouts/registry.hpp"

namespace game::layouts {

void register_all(engine::App& app) {
  register_board_layouts(app);
  register_game_layouts(app);
  register_results_layout(app);
  register_menu_layouts(app);
}

}  // namespace game::layouts
