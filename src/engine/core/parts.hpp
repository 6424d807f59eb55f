// A screen's parts, bound once by their paths when the screen is built (in its ready()),
// so that its behaviour uses typed members and never looks an element up again. A part
// that is missing, or of another kind than the screen expects, is a fault (a failed test;
// in play one line on standard error): the screen then gets a hidden stand-in of that kind
// in its place and goes on with a defined result, that part not seen. A part that a layout
// may or may not have is bound as optional: nullptr without it, a fault only when it is of
// another kind.
#pragma once
#include <memory>
#include <string_view>

#include "engine/core/element.hpp"

namespace engine {

// Says which part is wrong and how (`found`: an element of another kind stands there).
void part_fault(const Element& owner, std::string_view path, bool found);

template <class T>
T& bind_part(Element& owner, std::string_view path) {
  Element* e = owner.get(path);
  if (auto* part = dynamic_cast<T*>(e)) return *part;
  part_fault(owner, path, e != nullptr);
  auto stand_in = std::make_unique<T>();
  stand_in->hide();
  return *owner.add_child(std::move(stand_in));
}

template <class T>
T* bind_optional_part(Element& owner, std::string_view path) {
  Element* e = owner.get(path);
  if (!e) return nullptr;
  return &bind_part<T>(owner, path);
}

}  // namespace engine
