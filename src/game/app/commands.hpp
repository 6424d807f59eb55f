// The game's own command-line and scripting commands, and what its screens and
// process-wide objects add to the state.
#pragma once
#include <ostream>
#include <string_view>

#include "engine/driver.hpp"

namespace game {

bool is_level_family(std::string_view key);
int dump_levels(std::ostream& out);
void add_script_commands(engine::ScriptRunner& runner);
void add_describers(engine::Describers& describers);

}  // namespace game
