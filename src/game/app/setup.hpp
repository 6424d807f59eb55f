// Puts the game into an App: the embedded files, its pictures' painters, the layouts by
// path, the process-wide objects, the back request handler and the first screen.
#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/app.hpp"
#include "engine/core/calendar.hpp"

namespace game {

struct StartOptions {
  std::optional<std::pair<std::string, int>> level;  // open this level directly
  bool demo_ads = false;
  bool dump_levels = false;
  bool first_screen = true;  // tests may build an App without opening a screen
  std::string language;  // --language: spoken whatever the settings and the system say
  std::vector<std::string> system_languages;  // what the system asks for, most wanted first
  std::optional<engine::Date> date;  // today for the daily board, instead of the calendar's
};

engine::AppOptions app_options();
void install(engine::App& app, const StartOptions& start = {});
const char* first_screen();

}  // namespace game
