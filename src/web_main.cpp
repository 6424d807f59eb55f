// Velmo Pilvex in a browser: the same game on the web platform, in the browser's frame
// loop, with a read-only look into it for the page and its tests (velmo_state,
// velmo_center, velmo_step_ms: JSON text, through Module.ccall). `?date=YYYY-MM-DD` in the
// page's address plays as on that day.
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/app.hpp"
#include "engine/core/calendar.hpp"
#include "engine/core/text_checks.hpp"
#include "engine/driver.hpp"
#include "engine/platform/web/web_platform.hpp"
#include "game/app/commands.hpp"
#include "game/app/setup.hpp"
#include "game/state/global.hpp"

namespace {

// Reads the App; drives nothing (the player's input comes from the page's own events).
std::unique_ptr<engine::Driver> observer;
std::string answer;  // the last answer, alive until the next call

const char* reply(const nlohmann::json& j) {
  answer = j.dump();
  return answer.c_str();
}

}  // namespace

extern "C" {

// The state, as the scripting interface's `state` command prints it; null once the game
// has ended.
EMSCRIPTEN_KEEPALIVE const char* velmo_state() {
  return reply(observer ? observer->state() : nlohmann::json(nullptr));
}

// The centre of the visible element with this name or path, in logical pixels, and the
// logical size of the whole screen: [x, y, width, height]; null when none is visible.
EMSCRIPTEN_KEEPALIVE const char* velmo_center(const char* name) {
  engine::Element* e = observer && name ? observer->find_visible(name) : nullptr;
  if (!e) return reply(nullptr);
  const engine::Vec2 c = e->global_rect().center(), size = observer->app().logical_size();
  return reply({c.x, c.y, size.x, size.y});
}

// How long the recent frames' work took, in milliseconds, oldest first.
EMSCRIPTEN_KEEPALIVE const char* velmo_step_ms() { return reply(engine::recent_step_ms()); }

// Another tab's save has been read in over this tab's files: this tab's ratings that
// the file lacks are written again (see Global::file_changed).
EMSCRIPTEN_KEEPALIVE void velmo_storage_read() {
  if (!observer) return;
  if (game::Global* g = game::global(observer->app())) g->file_changed();
}

}  // extern "C"

int main() {
  engine::AppOptions options = game::app_options();
  auto app = std::make_unique<engine::App>(engine::make_web_platform(), options);
  if (!app->platform_error().empty()) {
    std::fprintf(stderr, "velmo-pilvex: %s\n", engine::printable(app->platform_error()).c_str());
    EM_ASM({
      if (Module.onNoWindow) Module.onNoWindow();
    });
    return 1;
  }
  // The page's address may name the day to play as (?date=YYYY-MM-DD), as --date does, for
  // its tests and for anyone checking a given day's picture.
  game::StartOptions start;
  const std::string asked = emscripten_run_script_string("new URLSearchParams(location.search).get('date') || ''");
  if (!asked.empty()) {
    if (auto d = engine::parse_date(asked))
      start.date = *d;
    else
      std::fprintf(stderr, "velmo-pilvex: the date in the page's address is no day of the calendar like 2027-01-05: '%s'; "
                           "today is played\n", engine::printable(asked).c_str());
  }
  game::install(*app, start);
  observer = std::make_unique<engine::Driver>(*app);
  game::add_describers(observer->describers());
  engine::run_in_browser(std::move(app), [] { observer.reset(); });
  return 0;
}
