/*
 * Connects the game to the engine's scripts and state output. add_script_commands() registers a
 * command that runs the autoplayer, and add_describers() registers a describer for each listed
 * type, which forwards to that type's own describe(). dump_levels() writes the level catalogue as
 * JSON.
 */
#include "game/app/commands.hpp"

#include <algorithm>

#include "game/ads/ads.hpp"
#include "game/ads/demo_ads.hpp"
#include "game/app/autoplay.hpp"
#include "game/assets.hpp"
#include "game/daily/daily.hpp"
#include "game/flow/game.hpp"
#include "game/flow/results_screen.hpp"
#include "game/language/language.hpp"
#include "game/levels/catalogue.hpp"
#include "game/menus/daily_screen.hpp"
#include "game/menus/exit_guard.hpp"
#include "game/menus/gallery.hpp"
#include "game/menus/language_menu.hpp"
#include "game/menus/level_choice.hpp"
#include "game/menus/main_menu.hpp"
#include "game/menus/set_choice.hpp"
#include "game/state/global.hpp"
#include "game/state/settings.hpp"

namespace game {

bool is_level_family(std::string_view key) {
  return std::find(kFamilies.begin(), kFamilies.end(), key) != kFamilies.end();
}

int dump_levels(std::ostream& out) {
  // Registers the embedded files here, so the dump does not depend on install() having run.
  ensure_assets();
  out << dump_catalogue_json() << "\n";
  return 0;
}

void add_script_commands(engine::ScriptRunner& runner) {
  runner.add("autoplay", [](engine::Driver& d, const engine::ScriptRunner::Args& a, std::ostream&) -> std::optional<std::string> {
    if (!a.empty()) return "expects no arguments";
    AutoplayResult r = autoplay(d);
    // A returned string is the command's error and nullopt its success; running out of
    // autoplay()'s default 1000 drops therefore fails the command.
    if (!r.completed) return r.error;
    return std::nullopt;
  });
}

namespace {
// T needs a describe(nlohmann::json&) that is const, or the instantiation does not compile.
template <class T>
void describe_with(engine::Describers& d) {
  d.add<T>([](const T& e, nlohmann::json& out) { e.describe(out); });
}
}  // namespace

void add_describers(engine::Describers& d) {
  describe_with<Global>(d);
  describe_with<Settings>(d);
  describe_with<Daily>(d);
  describe_with<Translator>(d);
  describe_with<Ads>(d);
  describe_with<DemoAdView>(d);
  describe_with<ExitGuard>(d);
  describe_with<MainMenu>(d);
  describe_with<SetChoice>(d);
  describe_with<LanguageMenu>(d);
  describe_with<LevelChoice>(d);
  describe_with<Gallery>(d);
  describe_with<DailyScreen>(d);
  describe_with<Game>(d);
  describe_with<ResultsScreen>(d);
}

}  // namespace game
