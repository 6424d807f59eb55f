/*
 * Looks among the direct children of the app's root for the first one named "Game" that is not
 * queued for removal and implements BoardHost.
 */
#include "game/board/board_host.hpp"

#include "engine/app.hpp"

namespace game {

BoardHost* board_host(engine::App& app) {
  for (auto& c : app.root().children())
    if (c->name() == "Game" && !c->queued_for_removal())
      if (auto* host = dynamic_cast<BoardHost*>(c.get())) return host;
  return nullptr;
}

BoardHost* board_host(const engine::Element& e) {
  engine::App* app = engine::app_of(e);
  return app ? board_host(*app) : nullptr;
}

}  // namespace game
