// An element that only groups and positions its children.
#pragma once
#include "engine/core/element.hpp"

namespace engine {

class Container : public Element {
 public:
  explicit Container(std::string name = "Container") : Element(std::move(name)) {}
};

}  // namespace engine
