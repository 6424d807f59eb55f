#include "game/layouts/registry.hpp"

namespace game::layouts {

// Placeholder until the menus land.
void register_menu_layouts(engine::App&) {}

}  // namespace game::layouts
