// Every layout of the game, registered by its path.
#pragma once
#include "engine/app.hpp"

namespace game::layouts {

// Each layout file adds its builder through one of these at start-up.
using Registrar = void (*)(engine::App&);
void register_all(engine::App& app);

void register_demo(engine::App& app);

}  // namespace game::layouts
