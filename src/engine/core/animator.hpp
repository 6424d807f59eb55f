// Value animations of element properties over time: an animation is set up with
// animate(), all that are set up start together on start(), each reports its end on
// `finished`, and running() tells whether any still runs. An animation whose target
// element leaves the tree stops silently.
#pragma once
#include <functional>
#include <variant>
#include <vector>

#include "engine/core/easing.hpp"
#include "engine/core/element.hpp"

namespace engine {

using AnimValue = std::variant<float, Vec2, Color>;

enum class Property { position, global_position, scale, modulate, self_modulate };

class Animator : public Element {
 public:
  explicit Animator(std::string name = "Animator") : Element(std::move(name)) {}

  // Returns the animation's id, also handed to `finished`.
  int animate(Element* target, Property property, AnimValue from, AnimValue to, double seconds,
              Curve curve = Curve::linear, Ease ease = Ease::in_out);
  // Any setter bound to the target element.
  int animate(Element* target, std::function<void(const AnimValue&)> setter, AnimValue from, AnimValue to,
              double seconds, Curve curve = Curve::linear, Ease ease = Ease::in_out);
  int animate_float(Element* target, std::function<void(float)> setter, float from, float to, double seconds,
                    Curve curve = Curve::linear, Ease ease = Ease::in_out);

  void start();
  bool running() const;
  void stop_all();
  std::size_t pending() const;

  Signal<int> finished;

  void process(double dt) override;

  static AnimValue interpolate(const AnimValue& from, const AnimValue& to, double f);

 private:
  struct Anim {
    int id;
    Element* target;
    std::function<void(const AnimValue&)> set;
    AnimValue from, to;
    double duration, elapsed = 0;
    Curve curve;
    Ease ease;
    bool active = false;
    int exit_conn = 0;
    // Started in the tree: elapsed time is read from the tree's clock, so an animation
    // started inside a frame runs its full length and ends in the frame its time is up
    // (summed frame times drift short of it).
    bool on_clock = false;
    double started_at = 0;
  };
  void drop_target(Element* target);
  std::vector<Anim> anims_;
  int next_id_ = 0;
};

}  // namespace engine
