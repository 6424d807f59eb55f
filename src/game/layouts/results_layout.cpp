#include "game/layouts/registry.hpp"

namespace game::layouts {

// Placeholder until the results screen lands.
void register_results_layout(engine::App&) {}

}  // namespace game::layouts
