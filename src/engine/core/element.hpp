// The element tree: named elements with an owning parent, ordered children, a position
// relative to the parent's top-left corner, size, scale around a pivot, visibility, draw
// order relative to the parent, an own tint (the element alone) and a tint (the element
// with its children). Lifecycle: entered() when added to the running tree (parents
// first), ready() once after all children are ready (children first), process(dt) every
// frame parent before children, exited() on removal. Removal requested with queue_free()
// happens at the end of the frame, so a handler may remove its own element.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.hpp"
#include "engine/core/draw_list.hpp"
#include "engine/core/input.hpp"
#include "engine/core/signal.hpp"
#include "engine/core/tree_host.hpp"
#include "engine/core/vec2.hpp"

namespace engine {

// Non-element objects that an element owns for its lifetime (fonts, models).
struct Ownable {
  virtual ~Ownable() = default;
};

struct Transform {
  Vec2 offset{0, 0};
  Vec2 scale{1, 1};
  Vec2 apply(Vec2 p) const { return offset + scale * p; }
  Vec2 inverse(Vec2 p) const {
    return {(p.x - offset.x) / (scale.x == 0 ? 1 : scale.x), (p.y - offset.y) / (scale.y == 0 ? 1 : scale.y)};
  }
  Transform then(const Transform& local) const { return {apply(local.offset), scale * local.scale}; }
};

class Element : public Trackable {
 public:
  explicit Element(std::string name = {});
  ~Element() override;

  // ----- tree
  const std::string& name() const { return name_; }
  void set_name(std::string n) { name_ = std::move(n); }
  Element* parent() const { return parent_; }
  const std::vector<std::unique_ptr<Element>>& children() const { return children_; }
  std::size_t index_in_parent() const;

  template <class T>
  T* add_child(std::unique_ptr<T> child) {
    T* raw = child.get();
    insert_child(std::move(child), children_.size());
    return raw;
  }
  // Inserts directly after this element in its parent's children (drawn over it).
  // Without a parent the sibling is dropped and nullptr returned.
  template <class T>
  T* add_sibling_after(std::unique_ptr<T> sibling) {
    if (!parent_) return nullptr;
    T* raw = sibling.get();
    parent_->insert_child(std::move(sibling), index_in_parent() + 1);
    return raw;
  }
  // Moves a child of another parent under this one (taken from the old parent).
  void adopt(Element* child);
  std::unique_ptr<Element> take_child(Element* child);
  void queue_free();
  bool queued_for_removal() const { return queued_free_; }

  Element* find_child(std::string_view name, bool recursive = true) const;
  // "A/B/C" below this element; ".." goes up.
  Element* get(std::string_view path) const;
  template <class T>
  T* get_as(std::string_view path) const { return dynamic_cast<T*>(get(path)); }
  template <class T>
  T* find_as(std::string_view name) const { return dynamic_cast<T*>(find_child(name)); }

  template <class T>
  T* keep(std::unique_ptr<T> obj) {
    T* raw = obj.get();
    owned_.push_back(std::move(obj));
    return raw;
  }

  bool in_tree() const { return host_ != nullptr; }
  // The running tree's host while the element is in it, else nullptr.
  TreeHost* host() const { return host_; }
  bool is_ready() const { return ready_done_; }

  // ----- lifecycle hooks
  virtual void entered() {}
  virtual void ready() {}
  virtual void process(double /*dt*/) {}
  virtual void exited() {}

  // ----- geometry
  Vec2 position() const { return position_; }
  void set_position(Vec2 p) { position_ = p; }
  Vec2 size() const { return size_; }
  virtual void set_size(Vec2 s) { size_ = s; }
  Vec2 scale() const { return scale_; }
  void set_scale(Vec2 s) { scale_ = s; }
  Vec2 pivot() const { return pivot_; }
  void set_pivot(Vec2 p) { pivot_ = p; }
  void set_pivot_center() { pivot_ = size_ * 0.5f; }
  // Top edge alone: the bottom edge stays where it is. An anchored element keeps both
  // edges where they are now relative to its anchor, through every later resize.
  void set_top(float y) {
    float bottom = position_.y + size_.y;
    if (anchored_) anchor_offset_.y += (y - position_.y) * (1.0f - anchor_.y);
    position_.y = y;
    size_.y = bottom - y;
  }
  float top() const { return position_.y; }

  Transform local_transform() const;
  Transform global_transform() const;
  Vec2 global_position() const { return global_transform().offset; }
  void set_global_position(Vec2 p);
  Rect global_rect() const;

  // Keeps the element at a fixed place relative to its parent's size: position =
  // parent size × anchor − own size × anchor + offset. Re-applied on every resize. The
  // parent's frame insets shrink the room its anchored children are placed in (see below).
  void set_anchor(Vec2 anchor, Vec2 offset = {0, 0});
  // Edges of this element that its anchored children keep clear of, as if it were that
  // much smaller: a screen keeps its content off a phone's notch this way while its own
  // ground still fills the window.
  void set_frame_insets(Insets i) { frame_insets_ = i; }
  Insets frame_insets() const { return frame_insets_; }
  void clear_anchor() { anchored_ = false; }
  void apply_anchors();  // this element and its subtree, parents first

  // ----- look
  bool visible() const { return visible_; }
  void set_visible(bool v) { visible_ = v; }
  void show() { visible_ = true; }
  void hide() { visible_ = false; }
  bool visible_in_tree() const;
  int z() const { return z_; }
  void set_z(int z) { z_ = z; }
  int effective_z() const;
  int layer() const;  // drawing layer, inherited from the nearest Layer
  void set_layer(int l) { layer_ = l; }
  Color modulate() const { return modulate_; }
  void set_modulate(Color c) { modulate_ = c; }
  Color self_modulate() const { return self_modulate_; }
  void set_self_modulate(Color c) { self_modulate_ = c; }
  Color global_modulate() const;  // tints of the ancestors and this one, multiplied

  // Emits this element's own drawing (not its children's).
  virtual void draw(DrawList& /*out*/, const DrawCmd& /*base*/) const {}

  // ----- input
  // Elements that take the pointer: buttons, and panels that shield what lies below.
  virtual bool takes_pointer() const { return blocks_pointer_; }
  void set_blocks_pointer(bool b) { blocks_pointer_ = b; }
  virtual void pointer_pressed(Vec2 /*p*/) {}
  virtual void pointer_released(Vec2 /*p*/, bool /*inside*/) {}

  // ----- keyboard
  // Elements the focus can rest on (buttons); the App skips hidden ones.
  virtual bool focusable() const { return false; }
  // A screen's root sees every key first and may take it (true) before the focus moves.
  virtual bool key_pressed(const InputEvent& /*key*/) { return false; }

  Signal<> exiting;  // raised just before the element leaves the tree

  // Used by the host: the tree's root knows it.
  void attach_root(TreeHost* host);

 private:
  void insert_child(std::unique_ptr<Element> child, std::size_t index);
  void enter_tree(TreeHost* host);
  void run_ready();
  void exit_tree();

  std::string name_;
  Element* parent_ = nullptr;
  std::vector<std::unique_ptr<Element>> children_;
  std::vector<std::unique_ptr<Ownable>> owned_;
  TreeHost* host_ = nullptr;
  bool ready_done_ = false;
  bool queued_free_ = false;
  int exit_mark_ = -1;  // exiting.connect_count() when it was last raised on leaving

  Vec2 position_{0, 0}, size_{0, 0}, scale_{1, 1}, pivot_{0, 0};
  bool anchored_ = false;
  Vec2 anchor_{0, 0}, anchor_offset_{0, 0};
  Insets frame_insets_;
  bool visible_ = true;
  int z_ = 0;
  int layer_ = -1;  // -1: inherit
  Color modulate_ = colors::white, self_modulate_ = colors::white;
  bool blocks_pointer_ = false;
};

}  // namespace engine
