// One-shot timer on the App clock.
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

 private:
  bool running_ = false;
  double left_ = 0;
};

}  // namespace engine
