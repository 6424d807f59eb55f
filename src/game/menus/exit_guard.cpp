#include "game/menus/exit_guard.hpp"

#include <nlohmann/json.hpp>

#include "engine/widgets/label.hpp"
#include "engine/widgets/sprite.hpp"
#include "game/ui/paths.hpp"

namespace game {

// Frame table of the guard:
//   state  | salir | notice | back request                         | timer runs out
//   idle   | clear | hidden | -> armed: timer 1 s, notice          | (not running)
//   armed  | set   | shown  | Main showing: quit, else go to Main; | -> idle
//          |       |        | stays armed, timer not restarted     |
// A second request never disarms, so a third within the same second quits from Main.
// A request a whole second after the first finds the guard idle, also in the frame in
// which the second runs out (input comes before the timer in a frame).

std::string back_notice(engine::BackFrom from, bool leaves) {
  const char* what = leaves ? "to leave the game" : "for the main menu";
  switch (from) {
    case engine::BackFrom::escape: return std::string("press Esc again ") + what;
    case engine::BackFrom::close_button: return std::string("close again ") + what;
    case engine::BackFrom::back_key: break;
  }
  return std::string("press back again ") + what;
}

ExitGuard::ExitGuard() : engine::Element("timerSalir") { add_child(std::make_unique<engine::Timer>("timerSalir")); }

void ExitGuard::entered() {
  fit_to_window();
  engine::app_of(*this)->window_resized.connect(this, [this](engine::Vec2) { fit_to_window(); });
}

void ExitGuard::fit_to_window() {
  // The guard covers the window, so its notice can keep to the window's bottom.
  engine::Vec2 s = engine::app_of(*this)->logical_size();
  set_size(s);
  for (auto& c : children())
    if (dynamic_cast<engine::Layer*>(c.get())) c->set_size(s);
  apply_anchors();
}

void ExitGuard::ready() {
  if (auto* t = find_as<engine::Timer>("timerSalir"))
    t->timeout.connect(this, [this] {
      armed = false;
      if (engine::Element* p = find_child("Popup")) p->hide();
    });
}

void ExitGuard::request(engine::BackFrom from) {
  engine::App& a = *engine::app_of(*this);
  auto* timer = find_as<engine::Timer>("timerSalir");
  if (timer) timer->catch_up();
  auto* notice_label = find_as<engine::Label>("aviso");
  if (armed) {
    engine::Element* screen = a.current_scene();
    if (screen && screen->name() == "Main") {
      a.quit();
    } else if (a.change_scene(layouts::kMain)) {
      // Still armed on the main menu: one more request now leaves the game.
      if (notice_label) notice_label->set_text(back_notice(from, true));
    }
    return;
  }
  armed = true;
  engine::Element* screen = a.current_scene();
  if (notice_label) notice_label->set_text(back_notice(from, screen && screen->name() == "Main"));
  if (timer) timer->start(kExitGuardSeconds);
  if (auto* p = find_as<engine::Popup>("Popup")) p->popup();
  place_notice();
}

void ExitGuard::process(double) {
  if (notice_shown()) place_notice();
}

void ExitGuard::place_notice() {
  auto* popup = find_child("Popup");
  engine::App* a = engine::app_of(*this);
  if (!popup || !a) return;
  engine::Element* screen = a->current_scene();
  engine::Element* spot = screen ? screen->find_child(kNoticeSpot) : nullptr;
  engine::Rect r;
  if (spot && spot->visible_in_tree()) {
    r = spot->global_rect();
  } else {
    // The window's bottom, a little above its edge (and above a phone's home indicator).
    const engine::Vec2 s = a->logical_size(), size = popup->size();
    const engine::Insets safe = a->safe_insets();
    r = {{safe.left + (s.x - safe.total().x - size.x) / 2, s.y - safe.bottom - size.y - 24}, size};
  }
  popup->set_position(r.pos - (popup->parent() ? popup->parent()->global_position() : engine::Vec2{}));
  popup->set_size(r.size);
  for (auto& c : popup->children()) c->set_size(r.size);
}

bool ExitGuard::notice_shown() const {
  const engine::Element* p = find_child("Popup");
  return p && p->visible();
}

void ExitGuard::describe(nlohmann::json& out) const {
  const auto* t = find_as<engine::Timer>("timerSalir");
  const auto* notice_label = find_as<engine::Label>("aviso");
  out["guard"] = {{"salir", armed},
                  {"notice", notice_shown()},
                  {"text", notice_shown() && notice_label ? nlohmann::json(notice_label->text()) : nlohmann::json(nullptr)},
                  {"time_left", t ? t->time_left() : 0.0}};
}

void make_exit_guard(engine::App& app) {
  std::unique_ptr<engine::Element> guard = app.instance(layouts::kExitGuard);
  if (!dynamic_cast<ExitGuard*>(guard.get())) guard = std::make_unique<ExitGuard>();
  auto* raw = app.add_global(std::move(guard));
  auto* g = static_cast<ExitGuard*>(raw);
  app.set_back_handler([g](engine::BackFrom from) { g->request(from); });
}

ExitGuard* exit_guard(engine::App& app) { return app.global_as<ExitGuard>("timerSalir"); }

}  // namespace game
