// One-shot timer on the tree's clock.
#pragma once
#include "engine/core/element.hpp"

namespace engine {

class Timer : public Element {
 public:
  explicit Timer(std::string name = "Timer") : Element(std::move(name)) {}
  void start(double seconds);
  void stop() { running_ = false; }
  bool running() const { return running_; }
  double time_left() const { return running_ ? left_ : 0.0; }
  Signal<> timeout;
  void process(double dt) override;
  // Runs out now if its time has come on the tree's clock, for a handler that runs before
  // this frame's process (input is handled first) and must see the clock as it is.
  void catch_up();

 private:
  bool running_ = false;
  double left_ = 0;
  // In the tree the timer counts on the tree's clock from the moment it was started, so
  // a start inside a frame (a button handler, an earlier element's process) waits the
  // full time; off the tree it counts the frames' time once it is added.
  bool on_clock_ = false;
  double ends_at_ = 0;
};

}  // namespace engine
