/*
 * Keeps a portrait and a landscape place for each element added, and places them all again when
 * the window's orientation or design size changes. Elements are placed as they are added, then
 * again on entering or at a resize if the app's design differs from the one held.
 */
#include "game/ui/arrangement.hpp"

#include <algorithm>
#include <memory>

#include "engine/app.hpp"

namespace game::layouts {

namespace {
constexpr const char* kName = "arrangement";
}

void put(engine::Element* e, Pin pin, Spot s, engine::Vec2 design) {
  // A pivot at the element's centre stays at its centre.
  const bool centred = e->size() != engine::Vec2{} && e->pivot() == e->size() * 0.5f;
  // The pivot test must come before this, as it compares with half the old size.
  e->set_size(s.size);
  if (centred) e->set_pivot_center();
  switch (pin) {
    // The offset runs from the design's middle to the spot's middle: in a 400 wide design, x 100
    // and width 200 give 0.
    case Pin::centre: e->set_anchor({0.5f, 0.5f}, s.pos - design * 0.5f + s.size * 0.5f); break;
    case Pin::top: e->set_anchor({0.5f, 0.0f}, {s.pos.x - design.x * 0.5f + s.size.x * 0.5f, s.pos.y}); break;
    case Pin::inside:
      e->clear_anchor();
      e->set_position(s.pos);
      break;
  }
}

Arrangement::Arrangement(engine::Vec2 design, bool landscape) : engine::Element(kName), design_(design), landscape_(landscape) {}

void Arrangement::add(engine::Element* e, Pin portrait_pin, Spot portrait, Pin landscape_pin, Spot landscape) {
  if (!e) return;
  entries_.push_back({e, {portrait_pin, landscape_pin}, {portrait, landscape}});
  apply(entries_.back());
  // An element that leaves before the screen is no longer placed.
  e->exiting.connect(this, [this, e] {
    std::erase_if(entries_, [e](const Entry& x) { return x.e == e; });
  });
}

void Arrangement::apply(const Entry& x) const {
  const int k = landscape_ ? 1 : 0;
  put(x.e, x.pins[k], x.spots[k], design_);
}

// True only when the orientation changed; a new design size alone still moves the elements but
// emits nothing.
bool Arrangement::follow() {
  engine::App* app = engine::app_of(*this);
  if (!app || (app->landscape() == landscape_ && app->design_size() == design_)) return false;
  const bool turns = app->landscape() != landscape_;
  // Both fields are updated before the loop because apply reads them.
  landscape_ = app->landscape();
  design_ = app->design_size();
  for (const Entry& x : entries_) apply(x);
  if (parent()) parent()->apply_anchors();
  // Emitted last, so listeners find the elements already placed.
  if (turns) turned.emit(landscape_);
  return turns;
}

void Arrangement::entered() {
  engine::App* app = engine::app_of(*this);
  if (!app) return;
  app->window_resized.connect(this, [this](engine::Vec2) { follow(); });
  follow();  // a screen built for one design that opens in the other
}

Arrangement& arrangement(engine::App& app, engine::Element& screen) {
  if (Arrangement* a = arrangement_of(screen)) return *a;
  return *screen.add_child(std::make_unique<Arrangement>(app.design_size(), app.landscape()));
}

Arrangement* arrangement_of(engine::Element& screen) { return screen.find_as<Arrangement>(kName); }

}  // namespace game::layouts
