#include "game/layouts/registry.hpp"

namespace game::layouts {

void register_all(engine::App& app) {
  register_demo(app);
}

}  // namespace game::layouts
