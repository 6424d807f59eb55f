#include "game/menus/timer_salir.hpp"

namespace game {

// Placeholder until the guard lands: back requests do nothing.
void make_timer_salir(engine::App&) {}

}  // namespace game
