// A panel that stays hidden until popup(); it shields what lies below from the pointer.
#pragma once
#include "engine/core/element.hpp"

namespace engine {

class Popup : public Element {
 public:
  explicit Popup(std::string name = "Popup") : Element(std::move(name)) {
    hide();
    set_blocks_pointer(true);
  }
  void popup() { show(); }
};

}  // namespace engine
