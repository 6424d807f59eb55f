#include "game/menus/exit_guard.hpp"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/widgets/label.hpp"
#include "engine/widgets/sprite.hpp"
#include "game/state_keys.hpp"
#include "game/ui/names.hpp"
#include "game/ui/paths.hpp"

namespace game {

// Frame table of the guard:
//   state  | armed | notice | back request                         | timer runs out
//   idle   | clear | hidden | -> armed: timer 1 s, notice          | (not running)
//   armed  | set   | shown  | main menu: quit, else go to it;      | -> idle
//          |       |        | stays armed, timer not restarted     |
// A second request never disarms, so a third within the same second quits from the main menu.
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

ExitGuard::ExitGuard() : engine::Element(names::kExitGuard) { add_child(std::make_unique<engine::Timer>(names::kExitGuard)); }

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
  if (auto* t = find_as<engine::Timer>(names::kExitGuard))
    t->timeout.connect(this, [this] {
      armed = false;
      if (engine::Element* p = find_child("Popup")) p->hide();
    });
}

void ExitGuard::request(engine::BackFrom from) {
  engine::App& a = *engine::app_of(*this);
  auto* timer = find_as<engine::Timer>(names::kExitGuard);
  if (timer) timer->catch_up();
  if (armed) {
    engine::Element* screen = a.current_scene();
    if (screen && screen->name() == "Main") {
      a.quit();
    } else if (a.change_scene(layouts::kMain)) {
      // Still armed on the main menu: one more request now leaves the game.
      say(back_notice(from, true));
    }
    return;
  }
  armed = true;
  engine::Element* screen = a.current_scene();
  say(back_notice(from, screen && screen->name() == "Main"));
  if (timer) timer->start(kExitGuardSeconds);
  if (auto* p = find_as<engine::Popup>("Popup")) p->popup();
  place_notice();
}

void ExitGuard::say(std::string text) {
  text_ = std::move(text);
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
  engine::Element* spot = screen ? screen->find_child(names::kNoticeSpot) : nullptr;
  engine::Rect r;
  if (spot && spot->visible_in_tree()) {
    r = spot->global_rect();
  } else {
    // The window's bottom, a little above its edge.
    const engine::Vec2 s = a->logical_size(), size = popup->size();
    r = {{(s.x - size.x) / 2, s.y - size.y - 24}, size};
  }
  popup->set_position(r.pos - (popup->parent() ? popup->parent()->global_position() : engine::Vec2{}));
  popup->set_size(r.size);
  for (auto& c : popup->children()) c->set_size(r.size);
  // A place too narrow for the notice on one line has it on two, split at the space
  // nearest its middle.
  auto* first = popup->find_as<engine::Label>(names::kNotice);
  auto* second = popup->find_as<engine::Label>(names::kNoticeSecondLine);
  if (!first) return;
  const float room = r.size.x - 32;
  std::size_t split = std::string::npos;
  if (second && first->font() && first->font()->text_width(text_) > room)
    for (std::size_t i = 0; i < text_.size(); ++i)
      if (text_[i] == ' ' && (split == std::string::npos || std::abs(static_cast<double>(i) - text_.size() / 2.0) <
                                                             std::abs(static_cast<double>(split) - text_.size() / 2.0)))
        split = i;
  if (split == std::string::npos) {
    first->set_text(text_);
    if (second) second->hide();
    return;
  }
  const engine::Vec2 line{r.size.x, r.size.y / 2};
  first->set_text(text_.substr(0, split));
  first->set_position({0, 0});
  first->set_size(line);
  second->set_text(text_.substr(split + 1));
  second->set_position({0, line.y});
  second->set_size(line);
  second->show();
}

bool ExitGuard::notice_shown() const {
  const engine::Element* p = find_child("Popup");
  return p && p->visible();
}

void ExitGuard::describe(nlohmann::json& out) const {
  const auto* t = find_as<engine::Timer>(names::kExitGuard);
  out["guard"] = {{keys::kArmed, armed},
                  {"notice", notice_shown()},
                  {"text", notice_shown() ? nlohmann::json(text_) : nlohmann::json(nullptr)},
                  {"time_left", t ? t->time_left() : 0.0}};
}

void make_exit_guard(engine::App& app) {
  std::unique_ptr<engine::Element> guard = app.instance(layouts::kExitGuard);
  if (!dynamic_cast<ExitGuard*>(guard.get())) guard = std::make_unique<ExitGuard>();
  auto* raw = app.add_global(std::move(guard));
  auto* g = static_cast<ExitGuard*>(raw);
  app.set_back_handler([g](engine::BackFrom from) { g->request(from); });
}

ExitGuard* exit_guard(engine::App& app) { return app.global_as<ExitGuard>(names::kExitGuard); }

}  // namespace game
