#include "engine/core/timer.hpp"

#include "engine/app.hpp"

namespace engine {

void Timer::start(double seconds) {
  running_ = true;
  left_ = seconds;
  on_clock_ = app() != nullptr;
  if (app()) {
    ends_at_ = app()->now() + seconds;
    app()->keep_awake();
  }
}

void Timer::catch_up() {
  if (running_ && on_clock_ && app()) process(0);
}

void Timer::process(double dt) {
  if (!running_) return;
  if (on_clock_ && app()) left_ = ends_at_ - app()->now();
  else left_ -= dt;
  if (left_ <= 1e-9) {
    running_ = false;
    timeout.emit();
  } else if (app()) {
    app()->keep_awake();
  }
}

}  // namespace engine
