#include "game/app/commands.hpp"

#include <algorithm>

#include "game/ads/ads.hpp"
#include "game/ads/demo_ads.hpp"
#include "game/app/autoplay.hpp"
#include "game/assets.hpp"
#include "game/flow/game.hpp"
#include "game/flow/perder.hpp"
#include "game/levels/catalogue.hpp"
#include "game/menus/color_level_button.hpp"
#include "game/menus/main_menu.hpp"
#include "game/menus/sub_level.hpp"
#include "game/menus/timer_salir.hpp"
#include "game/state/ajustes.hpp"
#include "game/state/global.hpp"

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

namespace {
template <class T>
void describe_with(engine::Describers& d) {
  d.add<T>([](const T& e, nlohmann::json& out) { e.describe(out); });
}
}  // namespace

void add_describers(engine::Describers& d) {
  describe_with<Global>(d);
  describe_with<Ajustes>(d);
  describe_with<Ads>(d);
  describe_with<DemoAdView>(d);
  describe_with<TimerSalir>(d);
  describe_with<Main>(d);
  describe_with<Colores>(d);
  describe_with<SubLevel>(d);
  describe_with<Game>(d);
  describe_with<Perder>(d);
}

}  // namespace game
