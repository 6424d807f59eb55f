/*
 * Counts down by the host's clock when started with a host, else by adding up frame times.
 */
#include "engine/core/timer.hpp"

namespace engine {

void Timer::start(double seconds) {
  running_ = true;
  left_ = seconds;
  on_clock_ = host() != nullptr;
  if (host()) {
    ends_at_ = host()->now() + seconds;
    host()->keep_awake();
  }
}

void Timer::catch_up() {
  if (running_ && on_clock_ && host()) process(0);
}

void Timer::process(double dt) {
  if (!running_) return;
  if (on_clock_ && host()) left_ = ends_at_ - host()->now();
  else left_ -= dt;
  if (left_ <= 1e-9) {
    // Cleared before the emit, so that a handler can start the timer again and have it stay
    // running.
    running_ = false;
    timeout.emit();
  } else if (host()) {
    host()->keep_awake();
  }
}

}  // namespace engine
