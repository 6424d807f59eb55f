// Faults of the program itself, never of the player's input: a picture asked for by a
// texture kind that nothing paints, say. In play a fault is said once on standard error
// and the game goes on with a defined result; test programs turn every fault into a
// failed test, so that none passes unseen.
#pragma once
#include <functional>
#include <string_view>

namespace engine {

using FaultHandler = std::function<void(std::string_view what)>;

// Replaces the handler; an empty one restores the default (each fault said once).
void set_fault_handler(FaultHandler handler);
void fault(std::string_view what);

}  // namespace engine
