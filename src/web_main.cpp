// Velmo Pilvex in a browser: the same game on the web platform, in the browser's frame
// loop, with a read-only look into it for the page and its tests (velmo_state,
// velmo_center, velmo_step_ms, velmo_layout: JSON text, through Module.ccall).
// `?date=YYYY-MM-DD` in the page's address plays as on that day.
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app.hpp"
#include "engine/core/calendar.hpp"
#include "engine/core/text_checks.hpp"
#include "engine/driver.hpp"
#include "engine/platform/web/web_platform.hpp"
#include "engine/widgets/label.hpp"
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

// The browser's languages, most wanted first (navigator.languages), one a line, cut to
// what `out` holds.
EM_JS(void, browser_languages_into, (char* out, int size), {
  var list = (navigator.languages && navigator.languages.length) ? navigator.languages : [navigator.language || ""];
  stringToUTF8(Array.prototype.join.call(list, "\n"), out, size);
});

std::vector<std::string> browser_languages() {
  char text[512] = {};
  browser_languages_into(text, sizeof text);
  std::vector<std::string> out;
  std::string line;
  for (const char* c = text; *c; ++c) {
    if (*c == '\n') {
      if (!line.empty()) out.push_back(line);
      line.clear();
    } else {
      line += *c;
    }
  }
  if (!line.empty()) out.push_back(line);
  return out;
}

// Every visible element that takes the pointer or shows text: [name, x, y, width, height].
void tappable_and_written(const engine::Element& e, nlohmann::json& out) {
  if (!e.visible()) return;
  const auto* label = dynamic_cast<const engine::Label*>(&e);
  const engine::Rect r = e.global_rect();
  if ((e.takes_pointer() || (label && !label->text().empty())) && r.size.x > 0 && r.size.y > 0)
    out.push_back({e.name(), r.pos.x, r.pos.y, r.size.x, r.size.y});
  for (auto& c : e.children()) tappable_and_written(*c, out);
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

// What can be tapped or read where, and the edges the screens keep clear, in logical
// pixels: {"size": [w, h], "safe": [left, top, right, bottom], "elements": [...]}.
EMSCRIPTEN_KEEPALIVE const char* velmo_layout() {
  if (!observer) return reply(nullptr);
  engine::App& app = observer->app();
  const engine::Vec2 size = app.logical_size();
  const engine::Insets safe = app.safe_insets();
  nlohmann::json elements = nlohmann::json::array();
  tappable_and_written(app.root(), elements);
  return reply({{"size", {size.x, size.y}}, {"safe", {safe.left, safe.top, safe.right, safe.bottom}}, {"elements", elements}});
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
  options.sound_device_at_first_sound = true;
  auto app = std::make_unique<engine::App>(engine::make_web_platform(), options);
  if (!app->platform_error().empty()) {
    std::fprintf(stderr, "velmo-pilvex: %s\n", engine::printable(app->platform_error()).c_str());
    EM_ASM({
      if (Module.onNoWindow) Module.onNoWindow();
    });
    return 1;
  }
  game::StartOptions start;
  start.system_languages = browser_languages();
  // The page's address may name the day to play as (?date=YYYY-MM-DD), as --date does, for
  // its tests and for anyone checking a given day's picture.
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
