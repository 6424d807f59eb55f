#include "game/app/setup.hpp"

#include "game/ads/ads.hpp"
#include "game/assets.hpp"
#include "game/colors/colormap.hpp"
#include "game/daily/daily.hpp"
#include "game/design.hpp"
#include "game/language/language.hpp"
#include "game/layouts/registry.hpp"
#include "game/menus/button.hpp"
#include "game/menus/exit_guard.hpp"
#include "game/pictures/painters.hpp"
#include "game/pictures/textures.hpp"
#include "game/state/global.hpp"
#include "game/state/settings.hpp"
#include "game/ui/paths.hpp"

namespace game {

engine::AppOptions app_options() {
  engine::AppOptions o;
  o.title = "Velmo Pilvex";
  o.org = "velmo";
  o.program = "velmo-pilvex";
  o.window_w = 540;
  o.window_h = 960;
  o.fit_window = true;
  o.design_size = kDesignSize;
  o.landscape_design_size = kLandscapeDesignSize;
  return o;
}

const char* first_screen() { return layouts::kMain; }

void install(engine::App& app, const StartOptions& start) {
  ensure_assets();
  add_painters(app.painters());
  app.set_window_icon(textures::kAppIcon);
  layouts::register_all(app);
  // The keyboard's ring: deep violet, clear against every pastel ground of the game.
  engine::FocusStyle ring;
  ring.color = engine::Color::hex("4a3a8a");
  app.focus().set_style(ring);
  // The process-wide objects: none uses another when it is created.
  const std::filesystem::path dir = app.data_dir();
  // The progress file is read by the first screen that shows ratings, not before the
  // window: its key costs as much as a frame.
  app.add_global(std::make_unique<Global>(save_file(dir), default_save_pass(), Global::Read::when_needed));
  auto* settings = app.add_global(std::make_unique<Settings>(dir / kSettingsFile));
  app.add_global(std::make_unique<Translator>(start.language, settings->language(), start.system_languages));
  auto* day = app.add_global(std::make_unique<Daily>(dir / kDailyFile));
  if (start.date) day->fix_date(*start.date);
  app.add_global(std::make_unique<RandomColor>());
  make_ads(app, start.demo_ads);
  make_exit_guard(app);
  make_click(app);
  if (start.level) {
    // As the level buttons would: the set, its stars row, the level number.
    Global* g = global(app);
    g->selection.family = start.level->first;
    g->selection.set_row = color_family(start.level->first) ? color_family(start.level->first)->set_row : 0;
    g->selection.level_number = start.level->second;
    // The level's screen reads the ratings as it is built: their key is made meanwhile.
    g->read_ahead();
    app.change_scene(layouts::kGame);
  } else if (start.first_screen) {
    app.change_scene(first_screen());
  }
}

}  // namespace game
