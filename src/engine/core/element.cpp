#include "engine/core/element.hpp"

#include <algorithm>

namespace engine {

Element::Element(std::string name) : name_(std::move(name)) {}

Element::~Element() {
  // Animations and other watchers of this element let go of it, also when it dies
  // without ever having left a running tree. Those told when it left are not told
  // again: a watcher may be its parent, already half torn down around its children.
  if (exit_mark_ != exiting.connect_count()) exiting.emit();
  // Children go first, so that each sees its parent still alive while it is torn down.
  while (!children_.empty()) children_.pop_back();
}

std::size_t Element::index_in_parent() const {
  if (!parent_) return 0;
  const auto& sib = parent_->children_;
  for (std::size_t i = 0; i < sib.size(); ++i)
    if (sib[i].get() == this) return i;
  return sib.size();
}

void Element::insert_child(std::unique_ptr<Element> child, std::size_t index) {
  if (!child) return;
  Element* raw = child.get();
  raw->parent_ = this;
  index = std::min(index, children_.size());
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
  if (raw->anchored_) raw->apply_anchors();
  if (host_) {
    raw->enter_tree(host_);
    raw->run_ready();
  }
}

void Element::adopt(Element* child) {
  if (!child || child->parent_ == this) return;
  if (!child->parent_) return;  // an unowned element cannot be adopted through a raw pointer
  std::unique_ptr<Element> owned = child->parent_->take_child(child);
  if (owned) insert_child(std::move(owned), children_.size());
}

std::unique_ptr<Element> Element::take_child(Element* child) {
  for (auto it = children_.begin(); it != children_.end(); ++it) {
    if (it->get() == child) {
      std::unique_ptr<Element> out = std::move(*it);
      children_.erase(it);
      if (out->host_) out->exit_tree();
      out->parent_ = nullptr;
      return out;
    }
  }
  return nullptr;
}

void Element::queue_free() {
  if (queued_free_) return;
  queued_free_ = true;
  if (host_) {
    host_->defer_free(this);
  } else if (parent_) {
    parent_->take_child(this);  // not running: nothing can be inside a handler of it
  }
}

void Element::enter_tree(TreeHost* host) {
  host_ = host;
  entered();
  // Snapshot: entered() of a child may add siblings. A child that entered() added here
  // has already entered through add_child.
  std::vector<Element*> kids;
  for (auto& c : children_) kids.push_back(c.get());
  for (Element* c : kids)
    if (c->host_ != host) c->enter_tree(host);
}

void Element::run_ready() {
  std::vector<Element*> kids;
  for (auto& c : children_) kids.push_back(c.get());
  for (Element* c : kids)
    if (c->host_) c->run_ready();
  if (!ready_done_ && host_) {
    ready_done_ = true;
    ready();
  }
}

void Element::exit_tree() {
  exit_mark_ = exiting.connect_count();
  exiting.emit();
  for (auto& c : children_)
    if (c->host_) c->exit_tree();
  exited();
  if (host_) host_->forget(this);
  host_ = nullptr;
}

void Element::attach_root(TreeHost* host) {
  enter_tree(host);
  run_ready();
}

Element* Element::find_child(std::string_view name, bool recursive) const {
  for (auto& c : children_)
    if (c->name_ == name) return c.get();
  if (recursive)
    for (auto& c : children_)
      if (Element* e = c->find_child(name, true)) return e;
  return nullptr;
}

Element* Element::get(std::string_view path) const {
  const Element* cur = this;
  while (!path.empty() && cur) {
    std::size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      cur = cur->parent_;
      continue;
    }
    const Element* next = nullptr;
    for (auto& c : cur->children_)
      if (c->name_ == part) {
        next = c.get();
        break;
      }
    cur = next;
  }
  return const_cast<Element*>(cur);
}

Transform Element::local_transform() const {
  // Scale around the pivot: p -> position + pivot + scale × (p − pivot).
  return {position_ + pivot_ - scale_ * pivot_, scale_};
}

Transform Element::global_transform() const {
  Transform t = local_transform();
  for (const Element* p = parent_; p; p = p->parent_) t = p->local_transform().then(t);
  return t;
}

void Element::set_global_position(Vec2 p) {
  Vec2 local = parent_ ? parent_->global_transform().inverse(p) : p;
  position_ = local - pivot_ + scale_ * pivot_;
}

Rect Element::global_rect() const {
  Transform t = global_transform();
  return {t.offset, size_ * t.scale};
}

void Element::set_anchor(Vec2 anchor, Vec2 offset) {
  anchored_ = true;
  anchor_ = anchor;
  anchor_offset_ = offset;
  apply_anchors();
}

void Element::apply_anchors() {
  if (anchored_ && parent_) {
    const Insets& in = parent_->frame_insets_;
    position_ = in.top_left() + (parent_->size_ - in.total()) * anchor_ - size_ * anchor_ + anchor_offset_;
  }
  for (auto& c : children_) c->apply_anchors();
}

bool Element::visible_in_tree() const {
  for (const Element* e = this; e; e = e->parent_)
    if (!e->visible_) return false;
  return true;
}

int Element::effective_z() const {
  int z = 0;
  for (const Element* e = this; e; e = e->parent_) z += e->z_;
  return z;
}

int Element::layer() const {
  for (const Element* e = this; e; e = e->parent_)
    if (e->layer_ >= 0) return e->layer_;
  return 0;
}

Color Element::global_modulate() const {
  Color c = modulate_;
  for (const Element* e = parent_; e; e = e->parent_) c = e->modulate_ * c;
  return c;
}

void DrawList::sort() {
  std::stable_sort(cmds.begin(), cmds.end(), [](const DrawCmd& a, const DrawCmd& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.z != b.z) return a.z < b.z;
    return a.order < b.order;
  });
}

}  // namespace engine
