/*
 * Hands each fault to the installed handler or, with none set, prints it to standard error once
 * per distinct text, remembered until the program ends.
 */
#include "engine/core/faults.hpp"

#include <cstdio>
#include <set>
#include <string>

#include "engine/core/text_checks.hpp"

namespace engine {
namespace {
FaultHandler& handler() {
  static FaultHandler h;
  return h;
}
}  // namespace

void set_fault_handler(FaultHandler h) { handler() = std::move(h); }

void fault(std::string_view what) {
  if (handler()) {
    handler()(what);
    return;
  }
  static std::set<std::string, std::less<>> said;
  if (said.insert(std::string(what)).second) std::fprintf(stderr, "fault: %s\n", printable(what).c_str());
}

}  // namespace engine
