#include "game/app/setup.hpp"

#include "game/assets.hpp"
#include "game/layouts/registry.hpp"

namespace game {

engine::AppOptions app_options() {
  engine::AppOptions o;
  o.title = "Velmo Pilvex";
  o.org = "velmo";
  o.window_w = 540;
  o.window_h = 960;
  return o;
}

const char* first_screen() { return "Demo"; }

void install(engine::App& app, const StartOptions& start) {
  ensure_assets();
  layouts::register_all(app);
  if (start.first_screen) app.change_scene(first_screen());
}

}  // namespace game
