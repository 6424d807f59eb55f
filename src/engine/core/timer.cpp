#include "engine/core/timer.hpp"

#include "engine/app.hpp"

namespace engine {

void Timer::start(double seconds) {
  running_ = true;
  left_ = seconds;
  if (app()) app()->keep_awake();
}

void Timer::process(double dt) {
  if (!running_) return;
  left_ -= dt;
  if (left_ <= 1e-9) {
    running_ = false;
    timeout.emit();
  } else if (app()) {
    app()->keep_awake();
  }
}

}  // namespace engine
