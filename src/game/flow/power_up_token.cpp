/*
 * Drags a power-up token by the pointer and, on release, charges the board host for it and fires
 * its effect. The result of `fire` decides the rest: true removes the token, false bounces it
 * home. The slot takes the token in with `hold`, which has to come before `set_token_home`, as a
 * home given to an empty slot is dropped.
 */
#include "game/flow/power_up_token.hpp"

#include "engine/app.hpp"
#include "engine/core/faults.hpp"
#include "engine/core/parts.hpp"
#include "game/board/board_host.hpp"
#include "game/board/square_board.hpp"

namespace game {

void PowerUpToken::ready() {
  // Bound before the signals are connected, since the press and release handlers use it without a
  // check.
  animator_ = &engine::bind_part<engine::Animator>(*this, names::kAnimator);
  pressed.connect(this, [this] { on_press(); });
  released.connect(this, [this] { on_release(); });
}

bool PowerUpToken::focusable() const {
  const BoardHost* host = board_host(*this);
  // Without a board host the button's own rule decides alone.
  return engine::Button::focusable() && !(host && host->complete());
}

void PowerUpToken::on_press() {
  moving = true;
  if (animator_->running()) animator_->stop_all();
  set_z(20);
}

void PowerUpToken::process(double) {
  engine::App* app = engine::app_of(*this);
  if (moving && app) {
    set_global_position(app->pointer_position() - size() * 0.5f);
    host()->keep_awake();
  }
}

void PowerUpToken::on_release() {
  engine::App* app = engine::app_of(*this);
  if (!app) return;
  if (BoardHost* host = board_host(*app)) host->spend_moves(kPowerUpCost);  // whatever the power-up yields
  if (fire()) {
    moving = false;
    queue_free();
    return;
  }
  moving = false;
  // Home is a screen position; the bounce runs relative to the slot so that a resize
  // during it still lands the token in the slot.
  engine::Vec2 slot = parent() ? parent()->global_position() : engine::Vec2{};
  engine::Vec2 home = initial_position.value_or(global_position()) - slot;
  animator_->animate(this, engine::Property::position, position(), home, 0.5, engine::Curve::bounce, engine::Ease::out);
  animator_->start();
}

bool PowerUpToken::fire() {
  switch (power_up) {
    case PowerUp::shuffle: return shuffle_ball_colors();
    case PowerUp::hue_sort: return hue_sort();
    case PowerUp::auto_place:
    case PowerUp::stop_time:
    case PowerUp::multiply_points: return false;
  }
  return false;
}

bool PowerUpToken::hue_sort() {
  if (BoardHost* host = board_host(*this)) host->square_board().hue_sort();
  return true;
}

bool PowerUpToken::shuffle_ball_colors() { return true; }

void PowerUpSlot::set_token_home(engine::Vec2 slot) {
  if (token_) token_->initial_position = slot;
}

void PowerUpSlot::hold(std::unique_ptr<engine::Element> token) {
  // The plain pointer is taken now because the move below empties `token`. After a failed cast the
  // element is destroyed on return.
  auto* t = dynamic_cast<PowerUpToken*>(token.get());
  if (!t) {
    engine::fault("the power-up token's layout makes no power-up token");
    return;
  }
  add_child(std::move(token));
  token_ = t;
  // Cleared as the token leaves, so `token()` does not hand out a pointer to a removed element.
  t->exiting.connect(this, [this] { token_ = nullptr; });
}

}  // namespace game
