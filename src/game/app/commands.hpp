// The game's own command-line and scripting commands.
#pragma once
#include <ostream>
#include <string_view>

#include "engine/driver.hpp"

namespace game {

bool is_level_family(std::string_view key);
int dump_levels(std::ostream& out);
void add_script_commands(engine::ScriptRunner& runner);

}  // namespace game
