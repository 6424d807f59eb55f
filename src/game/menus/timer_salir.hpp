// `timerSalir`: the back-button exit guard, a process-wide object with its own drawing
// layer above every screen.
#pragma once
#include "engine/app.hpp"

namespace game {

// Creates the guard under the app's root and makes it the app's back request handler.
void make_timer_salir(engine::App& app);

}  // namespace game
