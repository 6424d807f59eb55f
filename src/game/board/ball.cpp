#include "game/board/ball.hpp"

#include <nlohmann/json.hpp>

#include "engine/app.hpp"
#include "game/assets.hpp"
#include "game/board/ball_tray.hpp"
#include "game/board/board_host.hpp"
#include "game/ui/paths.hpp"

namespace game {

using engine::Color;
using engine::Vec2;

void Ball::set_data(Vec2 position, ColorId color, Color tint) {
  set_position(position);
  initial_position = position;
  color_ = color;
  if (auto* b = ball()) b->set_self_modulate(tint);
  if (auto* t = trail()) t->set_default_color(tint);
}

Color Ball::color() const {
  auto* b = ball();
  return b ? b->self_modulate() : Color{};
}

void Ball::entered() {
  trail_move = false;
  if (auto* t = trail()) t->clear_points();
}

void Ball::ready() {
  pressed.connect(this, [this] { on_press(); });
  released.connect(this, [this] { on_release(); });
  if (auto* a = animator()) a->finished.connect(this, [this](int) { on_animation_finished(); });
}

void Ball::on_press() {
  moving = true;
  // Taken up again on its way back: the pointer has it now, not the bounce.
  if (auto* a = animator(); a && a->running()) a->stop_all();
  set_z(10);  // a dragged ball passes over the others
}

void Ball::process(double) {
  engine::App* app = engine::app_of(*this);
  if (!app) return;
  if (moving) {
    set_global_position(app->pointer_position() - size() * 0.5f);
    trail_move = true;
    host()->keep_awake();
  }
  if (trail_move) move_trail();
}

void Ball::move_trail() {
  engine::TrailLine* t = trail();
  if (!t) return;
  // The trail's origin sits half a ball from the screen's origin and its points are the
  // ball's top-left corners on screen: each lies where the ball's centre was.
  t->set_global_position(size() * 0.5f);
  t->add_point(global_position());
  while (static_cast<int>(t->point_count()) > trail_length) t->remove_point(0);
}

void Ball::on_release() {
  if (!in_tree()) return;
  BoardHost* host = board_host(*this);
  engine::Animator* a = animator();
  engine::SoundPlayer* s = sound();
  Vec2 centre = global_position() + size() * 0.5f;
  std::optional<Vec2> target;
  if (host) target = host->drop(*this, centre);
  // The glide and the bounce run in the tray container's own coordinates: the same
  // screen path while nothing moves, and still the right cell when a window resize moves
  // the containers while the ball is on its way.
  Vec2 container = parent() ? parent()->global_position() : Vec2{};
  if (!target) {
    if (s) s->set_stream(sounds::kWrong);
    Vec2 home = initial_position.value_or(position());
    if (a) a->animate(this, engine::Property::position, position(), home, 0.5, engine::Curve::bounce, engine::Ease::out);
  } else {
    if (s) s->set_stream(sounds::kCorrect);
    if (a) a->animate(this, engine::Property::position, position(), *target - container, 0.5, engine::Curve::elastic, engine::Ease::out);
    restock_tray();
    set_disabled(true);
    placed_ = true;
  }
  if (a) a->start();
  if (s) s->play();
  moving = false;
}

void Ball::on_animation_finished() {
  trail_move = false;
  if (auto* t = trail()) t->clear_points();
  set_z(0);
}

void Ball::place_at(Vec2 global_pos) {
  if (auto* a = animator(); a && a->running()) {
    a->stop_all();
    on_animation_finished();
  }
  set_global_position(global_pos);
}

Ball* Ball::spawn_sibling(ColorId color, Color tint) {
  engine::App* app = engine::app_of(*this);
  if (!app || !parent()) return nullptr;
  auto fresh = app->instance_as<Ball>(layouts::kBall);
  if (!fresh) return nullptr;
  Ball* b = add_sibling_after(std::move(fresh));
  b->initial_position = initial_position;
  b->color_ = color;
  if (auto* sb = b->ball()) sb->set_self_modulate(tint);
  if (auto* t = b->trail()) t->set_default_color(tint);
  b->set_global_position(initial_position.value_or(position()) + parent()->global_position());
  return b;
}

void Ball::restock_tray() {
  BoardHost* host = board_host(*this);
  if (!host) return;
  BallTray& tray = host->ball_tray();
  if (std::optional<ColorId> next = tray.restock(color_)) spawn_sibling(*next, tray.tint(*next));
}

void Ball::describe_into(nlohmann::json& out) const {
  Vec2 c = global_position() + size() * 0.5f;
  out = {{"center", {c.x, c.y}}, {"color", color().to_hex()}, {"moving", moving}, {"trail", trail() ? trail()->point_count() : 0}};
}

}  // namespace game
