#include "game/app/commands.hpp"

#include <algorithm>

#include "game/app/autoplay.hpp"
#include "game/assets.hpp"
#include "game/levels/catalogue.hpp"

namespace game {

bool is_level_family(std::string_view key) {
  return std::find(kFamilies.begin(), kFamilies.end(), key) != kFamilies.end();
}

int dump_levels(std::ostream& out) {
  ensure_assets();
  out << dump_catalogue_json() << "\n";
  return 0;
}

void add_script_commands(engine::ScriptRunner& runner) {
  runner.add("autoplay", [](engine::Driver& d, const engine::ScriptRunner::Args& a, std::ostream&) -> std::optional<std::string> {
    if (!a.empty()) return "expects no arguments";
    AutoplayResult r = autoplay(d);
    if (!r.completed) return r.error;
    return std::nullopt;
  });
}

}  // namespace game
