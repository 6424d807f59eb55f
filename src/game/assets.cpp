/*
 * Registers the embedded files once, however often ensure_assets() is called.
 */
#include "game/assets.hpp"

namespace game {

void ensure_assets() {
  static const bool once = (engine::resources::add(velmo_assets()), true);
  (void)once;
}

}  // namespace game
