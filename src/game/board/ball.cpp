#include "game/board/ball.hpp"

#include <nlohmann/json.hpp>

#include "engine/app.hpp"
#include "engine/core/parts.hpp"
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
  parts_.ball->set_self_modulate(tint);
  parts_.trail->set_default_color(tint);
}

Color Ball::color() const { return parts_.ball ? parts_.ball->self_modulate() : Color{}; }

void Ball::entered() {
  if (!parts_.ball) {
    using engine::bind_part;
    parts_.ball = &bind_part<engine::Sprite>(*this, names::kBallSprite);
    parts_.trail = &bind_part<engine::TrailLine>(*this, names::kTrail);
    parts_.number = &bind_part<engine::Label>(*this, names::kNumber);
    parts_.sound = &bind_part<engine::SoundPlayer>(*this, names::kBallSound);
    parts_.animator = &bind_part<engine::Animator>(*this, names::kAnimator);
  }
  trail_move = false;
  parts_.trail->clear_points();
}

void Ball::ready() {
  pressed.connect(this, [this] { on_press(); });
  released.connect(this, [this] { on_release(); });
  parts_.animator->finished.connect(this, [this](int) { on_animation_finished(); });
}

void Ball::on_press() {
  moving = true;
  // Taken up again on its way back: the pointer has it now, not the bounce.
  if (parts_.animator->running()) parts_.animator->stop_all();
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
  engine::TrailLine* t = parts_.trail;
  // The trail's origin sits half a ball from the screen's origin and its points are the
  // ball's top-left corners on screen: each lies where the ball's centre was.
  t->set_global_position(size() * 0.5f);
  t->add_point(global_position());
  while (static_cast<int>(t->point_count()) > trail_length) t->remove_point(0);
}

void Ball::on_release() {
  if (!in_tree()) return;
  BoardHost* host = board_host(*this);
  engine::Animator* a = parts_.animator;
  engine::SoundPlayer* s = parts_.sound;
  Vec2 centre = global_position() + size() * 0.5f;
  std::optional<Vec2> target;
  if (host) target = host->drop(*this, centre);
  // The glide and the bounce run in the tray container's own coordinates: the same
  // screen path while nothing moves, and still the right cell when a window resize moves
  // the containers while the ball is on its way.
  Vec2 container = parent() ? parent()->global_position() : Vec2{};
  if (!target) {
    s->set_stream(sounds::kWrong);
    Vec2 home = initial_position.value_or(position());
    a->animate(this, engine::Property::position, position(), home, 0.5, engine::Curve::bounce, engine::Ease::out);
  } else {
    s->set_stream(sounds::kCorrect);
    a->animate(this, engine::Property::position, position(), *target - container, 0.5, engine::Curve::elastic, engine::Ease::out);
    restock_tray();
    set_disabled(true);
    placed_ = true;
  }
  a->start();
  s->play();
  moving = false;
}

void Ball::on_animation_finished() {
  trail_move = false;
  parts_.trail->clear_points();
  set_z(0);
}

void Ball::place_at(Vec2 global_pos) {
  if (parts_.animator->running()) {
    parts_.animator->stop_all();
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
  b->parts_.ball->set_self_modulate(tint);
  b->parts_.trail->set_default_color(tint);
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
  out = {{"center", {c.x, c.y}}, {"color", color().to_hex()}, {"moving", moving}, {"trail", parts_.trail->point_count()}};
}

}  // namespace game
