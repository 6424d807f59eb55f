#include "game/menus/exit_guard.hpp"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/faults.hpp"
#include "engine/core/parts.hpp"
#include "engine/widgets/label.hpp"
#include "engine/widgets/sprite.hpp"
#include "game/state_keys.hpp"
#include "game/ui/names.hpp"
#include "game/language/language.hpp"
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
  switch (from) {
    case engine::BackFrom::escape:
      // TRANSLATORS: the notice after a first press of a key or button that goes back; a
      // second press within a second does what it says. "Esc" as your keyboards label the key.
      return leaves ? tr_later("press Esc again to leave the game") : tr_later("press Esc again for the main menu");
    case engine::BackFrom::close_button:
      // TRANSLATORS: as above, after a first click on the window's close button.
      return leaves ? tr_later("close again to leave the game") : tr_later("close again for the main menu");
    case engine::BackFrom::back_key: break;
  }
  // TRANSLATORS: as above, after a first press of a phone's back key.
  return leaves ? tr_later("press back again to leave the game") : tr_later("press back again for the main menu");
}

ExitGuard::ExitGuard() : engine::Element(names::kExitGuard) {
  timer_ = add_child(std::make_unique<engine::Timer>(names::kExitGuard));
}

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
  using engine::bind_part;
  const std::string popup = std::string(names::kLayer) + "/" + names::kNoticePopup;
  parts_.popup = &bind_part<engine::Popup>(*this, popup);
  parts_.notice = &bind_part<engine::Label>(*this, popup + "/" + names::kNotice);
  parts_.second_line = &bind_part<engine::Label>(*this, popup + "/" + names::kNoticeSecondLine);
  timer_->timeout.connect(this, [this] {
    armed = false;
    parts_.popup->hide();
  });
}

void ExitGuard::request(engine::BackFrom from) {
  engine::App& a = *engine::app_of(*this);
  timer_->catch_up();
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
  timer_->start(kExitGuardSeconds);
  parts_.popup->popup();
  place_notice();
}

void ExitGuard::say(const std::string& english) {
  notice_english_ = english;
  engine::App* app = engine::app_of(*this);
  notice_shown_text_ = app ? tr(*app, english) : english;
  laid_out_ = {};
  place_notice();
}

void ExitGuard::process(double) {
  if (notice_shown()) place_notice();
}

namespace {

// The first shown place for the notice under `e`, in tree order: a screen may name several,
// and hide one while something of its own shows there.
const engine::Element* shown_place(const engine::Element& e) {
  for (auto& c : e.children()) {
    if (!c->visible() || c->queued_for_removal()) continue;
    if (c->name() == names::kNoticeSpot) return c.get();
    if (const engine::Element* p = shown_place(*c)) return p;
  }
  return nullptr;
}

}  // namespace

void ExitGuard::place_notice() {
  engine::Popup* popup = parts_.popup;
  engine::App* a = engine::app_of(*this);
  if (!a) return;
  engine::Element* screen = a->current_scene();
  const engine::Element* spot = screen && screen->visible() ? shown_place(*screen) : nullptr;
  engine::Rect r;
  if (spot) {
    r = spot->global_rect();
  } else {
    // The window's bottom, a little above its edge (and above a phone's home indicator).
    const engine::Vec2 s = a->logical_size(), size = popup->size();
    const engine::Insets safe = a->safe_insets();
    r = {{safe.left + (s.x - safe.total().x - size.x) / 2, s.y - safe.bottom - size.y - 24}, size};
  }
  popup->set_position(r.pos - (popup->parent() ? popup->parent()->global_position() : engine::Vec2{}));
  popup->set_size(r.size);
  for (auto& c : popup->children())
    if (!dynamic_cast<engine::Label*>(c.get())) c->set_size(r.size);  // the pill; its lines are laid out below
  lay_out_notice(r.size);
}

// The notice in its place: on one line at its full size where it fits, smaller where it
// is a long one, and on two lines, split at the space nearest its middle, where even its
// smallest size is too wide for the place (a narrow one, on a screen on its side).
void ExitGuard::lay_out_notice(engine::Vec2 place) {
  engine::Label* first = parts_.notice;
  engine::Label* second = parts_.second_line;
  engine::Font* f = first->font();
  if (!f) return;
  if (laid_out_ && laid_out_->first == place && laid_out_->second == notice_shown_text_) return;
  laid_out_ = std::pair{place, notice_shown_text_};
  const std::string& text = notice_shown_text_;
  const float room = place.x - kNoticeMargin;
  f->set_size(kNoticePx);
  f->shrink_to_fit(text, room, kNoticeSmallestPx);
  std::size_t split = std::string::npos;
  if (f->text_width(text) > room)
    for (std::size_t i = 0; i < text.size(); ++i)
      if (text[i] == ' ' && (split == std::string::npos ||
                             std::abs(static_cast<double>(i) - text.size() / 2.0) < std::abs(static_cast<double>(split) - text.size() / 2.0)))
        split = i;
  first->set_position({0, 0});
  if (split == std::string::npos) {
    first->set_text(text);
    first->set_size(place);
    second->hide();
    return;
  }
  const std::string one = text.substr(0, split), two = text.substr(split + 1);
  f->set_size(kNoticePx);
  f->shrink_to_fit(f->text_width(one) > f->text_width(two) ? one : two, room, kNoticeSmallestPx);
  const engine::Vec2 line{place.x, place.y / 2};
  first->set_text(one);
  first->set_size(line);
  second->set_text(two);
  second->set_position({0, line.y});
  second->set_size(line);
  second->show();
}

bool ExitGuard::notice_shown() const { return parts_.popup->visible(); }

void ExitGuard::describe(nlohmann::json& out) const {
  // `text` in English, whatever the player reads (`shown`).
  out["guard"] = {{keys::kArmed, armed},
                  {"notice", notice_shown()},
                  {"text", notice_shown() ? nlohmann::json(notice_english_) : nlohmann::json(nullptr)},
                  {"shown", notice_shown() ? nlohmann::json(notice_shown_text_) : nlohmann::json(nullptr)},
                  {"time_left", timer_->time_left()}};
}

void make_exit_guard(engine::App& app) {
  std::unique_ptr<engine::Element> guard = app.instance(layouts::kExitGuard);
  if (!dynamic_cast<ExitGuard*>(guard.get())) {
    engine::fault("the exit guard's layout makes no exit guard");
    guard = std::make_unique<ExitGuard>();
  }
  auto* raw = app.add_global(std::move(guard));
  auto* g = static_cast<ExitGuard*>(raw);
  app.set_back_handler([g](engine::BackFrom from) { g->request(from); });
}

ExitGuard* exit_guard(engine::App& app) { return app.global_as<ExitGuard>(names::kExitGuard); }

}  // namespace game
