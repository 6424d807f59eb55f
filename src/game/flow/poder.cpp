/*
 * Lets a power-up token be dragged with the pointer and fired where it is let go. A press sets
 * `moving`, the frame step then keeps the token centred under the pointer, and the release charges
 * the moves and asks `ejecutar_poder` whether the token is used up or bounces back to the home its
 * slot gave it.
 */
#include "game/flow/poder.hpp"

#include "engine/app.hpp"
#include "game/board/board_host.hpp"
#include "game/board/tablero_cuadrados.hpp"
#include "game/state/global.hpp"

namespace game {

void BotonPoder::ready() {
  pressed.connect(this, [this] { on_press(); });
  released.connect(this, [this] { on_release(); });
}

void BotonPoder::on_press() {
  moving = true;
  // A bounce still running would go on writing the position and pull against the drag.
  if (auto* a = animator(); a && a->running()) a->stop_all();
  set_z(20);
}

void BotonPoder::process(double) {
  engine::App* app = engine::app_of(*this);
  if (moving && app) {
    set_global_position(app->pointer_position() - size() * 0.5f);
    host()->keep_awake();
  }
}

void BotonPoder::on_release() {
  engine::App* app = engine::app_of(*this);
  if (!app) return;
  if (Global* g = global(*app)) g->movimientos += kCostePoder;  // whatever the power-up yields
  if (ejecutar_poder()) {
    moving = false;
    queue_free();
    return;
  }
  moving = false;
  if (auto* a = animator()) {
    // Home is a screen position; the bounce runs relative to the slot so that a resize
    // during it still lands the token in the slot.
    engine::Vec2 slot = parent() ? parent()->global_position() : engine::Vec2{};
    // With home at x 500 and the slot at 420, the target is 80 inside the slot. Without a stored
    // home it is the token's present place, so the token stays put.
    engine::Vec2 home = initial_position.value_or(global_position()) - slot;
    a->animate(this, engine::Property::position, position(), home, 0.5, engine::Curve::bounce, engine::Ease::out);
    a->start();
  }
}

bool BotonPoder::ejecutar_poder() {
  switch (poder) {
    case PODERES::SUFFLE: return shuffle_ball_colors();
    case PODERES::HUE_SORT: return hue_sort();
    case PODERES::AUTO_COLOCAR:
    case PODERES::STOP_TIME:
    case PODERES::MULTIPLICA_PUNTOS: return false;
  }
  return false;
}

bool BotonPoder::hue_sort() {
  if (BoardHost* host = board_host(*this)) host->cuadrados().hue_sort();
  return true;
}

bool BotonPoder::shuffle_ball_colors() { return true; }

void SlotPoder::set_initial_position_poder(engine::Vec2 slot) {
  if (BotonPoder* t = token()) t->initial_position = slot;
}

}  // namespace game
