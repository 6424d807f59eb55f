// Where each element of a screen stands on the portrait design and on the landscape one
// (see game/design.hpp), and the screen's turn from one to the other when the window
// turns. A layout puts each element it places on its two spots; the screen is built for
// the design in use, and turns with the window without being built again, so nothing on
// it (a game half played) is lost.
#pragma once
#include <vector>

#include "engine/core/element.hpp"
#include "engine/core/signal.hpp"

namespace engine {
class App;
}

namespace game::layouts {

// How an element keeps its place as the window grows beyond the design.
enum class Pin {
  centre,  // the extra room shared evenly around the content (the background grows)
  top,     // as far from the window's top as on the design, centred across
  inside,  // at a fixed place in its parent, which moves it
};

// A place on a design: the element's top-left corner (on the design, or in its parent
// for Pin::inside) and its size.
struct Spot {
  engine::Vec2 pos, size;
};

// Puts the element on its spot of a design of that size, at once and for every resize.
void put(engine::Element* e, Pin pin, Spot spot, engine::Vec2 design);

class Arrangement : public engine::Element {
 public:
  // For the App's design now: its size, and whether it is the landscape one.
  Arrangement(engine::Vec2 design, bool landscape);

  // Puts `e` on its spot for the design in use now, and on the other design's at a turn.
  void add(engine::Element* e, Pin pin, Spot portrait, Spot landscape) { add(e, pin, portrait, pin, landscape); }
  // Kept in its place another way on each design.
  void add(engine::Element* e, Pin portrait_pin, Spot portrait, Pin landscape_pin, Spot landscape);
  bool landscape() const { return landscape_; }
  // Puts the screen on the App's design when it is another (turned, or grown by a banner's
  // band); true when the screen turned between portrait and landscape.
  bool follow();
  engine::Signal<bool> turned;  // after a turn, with landscape()

  void entered() override;  // from now on it follows every resize of the window

 private:
  struct Entry {
    engine::Element* e;
    Pin pins[2];    // portrait, landscape
    Spot spots[2];
  };
  void apply(const Entry& entry) const;
  std::vector<Entry> entries_;
  engine::Vec2 design_;
  bool landscape_;
};

// The arrangement of a screen being built: made on the first call, for the App's design.
Arrangement& arrangement(engine::App& app, engine::Element& screen);
// The screen's arrangement, once it is built; nullptr for a screen without one.
Arrangement* arrangement_of(engine::Element& screen);

}  // namespace game::layouts
