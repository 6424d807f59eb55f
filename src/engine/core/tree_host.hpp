// What a running element tree offers its elements: the clock, keeping the frame loop
// awake, removal at the end of the frame, and the platform's text and sound. The App is
// the host of its tree; the core itself knows no App.
#pragma once
#include "engine/core/services.hpp"

namespace engine {

class Element;

class TreeHost {
 public:
  // Seconds on the tree's clock (virtual in tests).
  virtual double now() const = 0;
  // Something moves: the loop must not sleep waiting for events.
  virtual void keep_awake() = 0;
  // Removes the element from its parent at the end of the frame.
  virtual void defer_free(Element* e) = 0;
  // The element is leaving the tree: the host lets go of every pointer to it.
  virtual void forget(Element* e) = 0;
  virtual AudioService& audio() = 0;

 protected:
  ~TreeHost() = default;
};

}  // namespace engine
