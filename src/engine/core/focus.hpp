// Keyboard focus: the one element the keys act on, how Tab, Shift+Tab and the arrow keys
// move it among the focusable elements of a screen, and the ring drawn round it.
//   Tab / Shift+Tab      -> the next / previous focusable in tree order, wrapping
//   arrow key            -> the nearest focusable in that direction (none: it stays)
//   Enter / Space        -> the App presses the focused element where the pointer would,
//                           and releases it there in the next frame
//   the first key, and the first after a pointer press
//                        -> only shows the ring (on the first focusable when none has it)
//   pointer press        -> the ring hides; the focus stays where it was
//   focus hidden or disabled -> the next focusable after it in tree order
//   focus removed        -> the first focusable of the screen
// So a pointer player never sees the ring.
#pragma once
#include <string>
#include <vector>

#include "engine/core/color.hpp"
#include "engine/core/draw_list.hpp"
#include "engine/core/vec2.hpp"

namespace engine {

class Element;

struct FocusStyle {
  Color color{0.25f, 0.2f, 0.35f, 1};
  float margin = 6;     // logical pixels between the element and the ring
  float thickness = 6;  // logical pixels
  float radius = 0.3f;  // corner radius as a share of the element's shorter side
};

class Focus {
 public:
  Element* current() const { return current_; }
  bool ring_shown() const { return shown_; }
  // Focuses `e`; the ring stays shown or hidden as it was.
  void set(Element* e) { current_ = e; }
  // Shows the ring, on the first focusable of `scope` when nothing holds the focus.
  void show(const Element& scope);
  void hide_ring() { shown_ = false; }
  // The element is leaving the tree.
  void forget(const Element* e) {
    if (current_ == e) current_ = nullptr;
  }

  void step(const Element& scope, bool backwards);
  void move(const Element& scope, Vec2 direction);
  // After the tree changed: a focus that can no longer be held passes on (see above).
  void keep_valid(const Element& scope);

  // Focusable, shown and staying: what the focus may rest on.
  static bool can_focus(const Element& e);
  // The elements under `scope` that the focus may rest on, in tree order.
  static std::vector<Element*> focusables(const Element& scope);

  void set_style(const FocusStyle& s) { style_ = s; }
  const FocusStyle& style() const { return style_; }
  // The ring round the focused element, above everything else.
  void draw(DrawList& out) const;

 private:
  Element* current_ = nullptr;
  bool shown_ = false;
  FocusStyle style_;
};

// The mark of the element a mouse rests over (see App::hovered): a slim, soft outline,
// lighter than the focus ring, so the two never read alike.
struct HoverStyle {
  Color color{0.25f, 0.2f, 0.35f, 0.45f};
  float margin = 4;
  float thickness = 3;
  float radius = 0.3f;
};

// A rounded outline texture for a box of `size`: corner radius and line width in pixels.
std::string frame_texture(Vec2 size, float radius_px, float thickness_px);

// The outline round `e` in `style`, on drawing layer `layer`.
DrawCmd outline_around(const Element& e, Color color, float margin, float thickness, float radius, int layer);

}  // namespace engine
