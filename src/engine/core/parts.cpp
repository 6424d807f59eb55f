/*
 * Builds the message for a part that could not be bound, from the owner's name and the path, and
 * hands it to fault().
 */
#include "engine/core/parts.hpp"

#include <string>

#include "engine/core/faults.hpp"

namespace engine {

void part_fault(const Element& owner, std::string_view path, bool found) {
  const std::string where = "'" + owner.name() + "' ";
  fault(found ? where + "has an element '" + std::string(path) + "' of another kind than it needs"
              : where + "has no element '" + std::string(path) + "'");
}

}  // namespace engine
