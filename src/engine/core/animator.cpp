/*
 * Changes element properties over time by handing a setter values between two ends. The animate
 * overloads end in one that files an idle entry; start() applies the first values and marks
 * entries active, and process() moves them on, erasing a finished entry before signalling its end.
 * Entries are tied to their target through its exiting signal. While any runs, the host is kept
 * awake.
 */
#include "engine/core/animator.hpp"

#include <algorithm>

namespace engine {

// Both ends must hold the same type, or std::get throws; animate() refuses mixed pairs. At exactly
// 1 the end value itself is returned, free of rounding.
AnimValue Animator::interpolate(const AnimValue& from, const AnimValue& to, double f) {
  float k = static_cast<float>(f);
  if (f == 1.0) return to;
  if (auto* a = std::get_if<float>(&from)) {
    float b = std::get<float>(to);
    return *a + (b - *a) * k;
  }
  if (auto* a = std::get_if<Vec2>(&from)) {
    Vec2 b = std::get<Vec2>(to);
    return *a + (b - *a) * k;
  }
  return std::get<Color>(from).lerp(std::get<Color>(to), k);
}

int Animator::animate(Element* target, Property property, AnimValue from, AnimValue to, double seconds,
                      Curve curve, Ease ease) {
  std::function<void(const AnimValue&)> set;
  // Positions and scale need Vec2 values, the two modulates Color. A wrong type is not caught
  // here: the setter throws, first in start().
  switch (property) {
    case Property::position: set = [target](const AnimValue& v) { target->set_position(std::get<Vec2>(v)); }; break;
    case Property::global_position:
      set = [target](const AnimValue& v) { target->set_global_position(std::get<Vec2>(v)); };
      break;
    case Property::scale: set = [target](const AnimValue& v) { target->set_scale(std::get<Vec2>(v)); }; break;
    case Property::modulate: set = [target](const AnimValue& v) { target->set_modulate(std::get<Color>(v)); }; break;
    case Property::self_modulate:
      set = [target](const AnimValue& v) { target->set_self_modulate(std::get<Color>(v)); };
      break;
  }
  return animate(target, std::move(set), std::move(from), std::move(to), seconds, curve, ease);
}

int Animator::animate(Element* target, std::function<void(const AnimValue&)> setter, AnimValue from, AnimValue to,
                      double seconds, Curve curve, Ease ease) {
  // 0 means refused; real ids begin at 1.
  if (!target || from.index() != to.index()) return 0;
  Anim a{++next_id_, target, std::move(setter), std::move(from), std::move(to), std::max(0.0, seconds), 0, curve, ease};
  a.exit_conn = target->exiting.connect(this, [this, target] { drop_target(target); });
  anims_.push_back(std::move(a));
  return next_id_;
}

int Animator::animate_float(Element* target, std::function<void(float)> setter, float from, float to, double seconds,
                            Curve curve, Ease ease) {
  return animate(
      target, [setter = std::move(setter)](const AnimValue& v) { setter(std::get<float>(v)); }, from, to, seconds,
      curve, ease);
}

void Animator::drop_target(Element* target) {
  for (auto it = anims_.begin(); it != anims_.end();) {
    if (it->target == target) it = anims_.erase(it);
    else ++it;
  }
}

void Animator::start() {
  for (Anim& a : anims_) {
    // Those already running keep their time when start() is called for newer ones.
    if (a.active) continue;
    a.active = true;
    a.elapsed = 0;
    a.on_clock = host() != nullptr;
    if (a.on_clock) a.started_at = host()->now();
    a.set(a.from);
  }
  if (host() && running()) host()->keep_awake();
}

bool Animator::running() const {
  return std::any_of(anims_.begin(), anims_.end(), [](const Anim& a) { return a.active; });
}

std::size_t Animator::pending() const {
  return static_cast<std::size_t>(std::count_if(anims_.begin(), anims_.end(), [](const Anim& a) { return !a.active; }));
}

void Animator::stop_all() {
  // Disconnected first, as the ids go with the entries; no `finished` is raised for them.
  for (Anim& a : anims_) a.target->exiting.disconnect(a.exit_conn);
  anims_.clear();
}

void Animator::process(double dt) {
  if (!running()) return;
  if (host()) host()->keep_awake();
  std::vector<int> done;
  for (Anim& a : anims_) {
    if (!a.active) continue;
    if (a.on_clock && host()) a.elapsed = host()->now() - a.started_at;
    else a.elapsed += dt;
    // A zero duration jumps to the end without dividing, and 1e-9 absorbs rounding: 0.4999999995
    // of 0.5 seconds counts as done.
    double t = a.duration <= 0 || a.elapsed + 1e-9 >= a.duration ? 1.0 : a.elapsed / a.duration;
    a.set(interpolate(a.from, a.to, ease(a.curve, a.ease, t)));
    if (t >= 1.0) done.push_back(a.id);
  }
  // Erasing inside the loop above would invalidate it. A handler of `finished` may change the
  // list, so each id is looked up afresh.
  for (int id : done) {
    auto it = std::find_if(anims_.begin(), anims_.end(), [id](const Anim& a) { return a.id == id; });
    if (it == anims_.end()) continue;
    it->target->exiting.disconnect(it->exit_conn);
    anims_.erase(it);
    finished.emit(id);
  }
}

}  // namespace engine
