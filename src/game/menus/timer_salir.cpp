#include "game/menus/timer_salir.hpp"

#include <nlohmann/json.hpp>

#include "engine/widgets/label.hpp"
#include "engine/widgets/sprite.hpp"
#include "game/layouts/paths.hpp"

namespace game {

// Frame table of the guard:
//   state  | salir | notice | back request                         | timer runs out
//   idle   | clear | hidden | -> armed: timer 1 s, notice          | (not running)
//   armed  | set   | shown  | Main showing: quit, else go to Main; | -> idle
//          |       |        | stays armed, timer not restarted     |
// A second request never disarms, so a third within the same second quits from Main.
// A request a whole second after the first finds the guard idle, also in the frame in
// which the second runs out (input comes before the timer in a frame).

TimerSalir::TimerSalir() : engine::Element("timerSalir") { add_child(std::make_unique<engine::Timer>("timerSalir")); }

void TimerSalir::entered() {
  fit_to_window();
  engine::app_of(*this)->window_resized.connect(this, [this](engine::Vec2) { fit_to_window(); });
}

void TimerSalir::fit_to_window() {
  // The guard covers the window, so its notice can keep to the window's bottom.
  engine::Vec2 s = engine::app_of(*this)->logical_size();
  set_size(s);
  for (auto& c : children())
    if (dynamic_cast<engine::Layer*>(c.get())) c->set_size(s);
  apply_anchors();
}

void TimerSalir::ready() {
  if (auto* t = find_as<engine::Timer>("timerSalir"))
    t->timeout.connect(this, [this] {
      salir = false;
      if (engine::Element* p = find_child("Popup")) p->hide();
    });
}

void TimerSalir::request() {
  engine::App& a = *engine::app_of(*this);
  auto* timer = find_as<engine::Timer>("timerSalir");
  if (timer) timer->catch_up();
  if (salir) {
    engine::Element* screen = a.current_scene();
    if (screen && screen->name() == "Main") {
      a.quit();
    } else if (a.change_scene(layouts::kMain)) {
      // Still armed on the main menu: one more request now leaves the game.
      if (auto* l = find_as<engine::Label>("aviso")) l->set_text(aviso_salir);
    }
    return;
  }
  salir = true;
  engine::Element* screen = a.current_scene();
  if (auto* l = find_as<engine::Label>("aviso")) l->set_text(screen && screen->name() == "Main" ? aviso_salir : aviso_inicio);
  if (timer) timer->start(kSalirSeconds);
  if (auto* p = find_as<engine::Popup>("Popup")) p->popup();
}

bool TimerSalir::notice_shown() const {
  const engine::Element* p = find_child("Popup");
  return p && p->visible();
}

void TimerSalir::describe(nlohmann::json& out) const {
  const auto* t = find_as<engine::Timer>("timerSalir");
  out["guard"] = {{"salir", salir}, {"notice", notice_shown()}, {"time_left", t ? t->time_left() : 0.0}};
}

void make_timer_salir(engine::App& app) {
  std::unique_ptr<engine::Element> guard = app.instance(layouts::kTimerSalir);
  if (!dynamic_cast<TimerSalir*>(guard.get())) guard = std::make_unique<TimerSalir>();
  auto* raw = app.add_global(std::move(guard));
  auto* g = static_cast<TimerSalir*>(raw);
  app.set_back_handler([g] { g->request(); });
}

TimerSalir* timer_salir(engine::App& app) { return app.global_as<TimerSalir>("timerSalir"); }

}  // namespace game
