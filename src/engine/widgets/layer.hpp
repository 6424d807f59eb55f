// A drawing layer: everything inside is drawn above every lower layer (screens are layer 0).
#pragma once
#include "engine/core/element.hpp"

namespace engine {

class Layer : public Element {
 public:
  explicit Layer(std::string name = "Layer", int index = 10) : Element(std::move(name)) { set_layer(index); }
};

}  // namespace engine
