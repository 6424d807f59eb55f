/*
 * Each frame `process` asks the parent button whether it is hovered or holds the shown focus ring;
 * while either is so, `place` fetches the words, translates them and fits the pill under the
 * button. The free functions search a screen's tree for a visible tooltip and write its words to
 * the state.
 */
#include "game/menus/tooltip.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/widgets/label.hpp"
#include "engine/widgets/sprite.hpp"
#include "game/language/language.hpp"
#include "game/pictures/textures.hpp"
#include "game/ui/inks.hpp"
#include "game/ui/names.hpp"

namespace game {

namespace {
constexpr float kHeight = 56, kPadding = 22, kGap = 10;
constexpr int kLayer = 50;  // above every screen's own drawing, under the back notice
}  // namespace

Tooltip::Tooltip(Text text) : engine::Element(names::kTooltip), text_(std::move(text)) {
  set_layer(kLayer);
  hide();
  auto* face = add_child(std::make_unique<engine::Sprite>("fondo", textures::kPill));
  face->set_self_modulate(layouts::kInk);
  label_ = add_child(std::make_unique<engine::Label>(names::kText, nullptr, ""));
  label_->set_font_color(engine::colors::white);
}

void Tooltip::entered() {
  if (engine::App* app = engine::app_of(*this); app && !label_->font()) label_->set_font(app->make_font(*this, 28));
}

const std::string& Tooltip::shown_text() const { return label_->text(); }

void Tooltip::process(double) {
  auto* owner = dynamic_cast<engine::Button*>(parent());
  engine::App* app = engine::app_of(*this);
  if (!owner || !app) return;
  // Holding the focus is not enough: the ring must be showing too.
  const bool due = owner->hovered() || (app->focus().ring_shown() && app->focus().current() == owner);
  // Placed before it is made visible, so it does not appear with the words or position of an
  // earlier showing.
  if (due) place(*app, *owner);
  set_visible(due);
}

void Tooltip::place(engine::App& app, engine::Button& owner) {
  engine::Label* label = label_;
  // The width below is measured with the font; without one, the words and position stay as they
  // were.
  if (!label->font()) return;
  english_ = text_ ? text_() : std::string();
  const std::string text = tr(app, english_);
  if (label->text() != text) label->set_text(text);
  const float w = label->font()->text_width(text) + 2 * kPadding;
  // Under the button, centred on it, kept inside the window.
  const engine::Rect b = owner.global_rect();
  const float screen_w = app.logical_size().x;
  // In a window 400 wide, a tooltip 200 wide under a button centred at 350 would start at 250 and
  // is held at 192. The inner max keeps the upper bound from dropping below 8, as std::clamp
  // requires; a tooltip too wide for the window starts at 8.
  const float x = std::clamp(b.center().x - w / 2, 8.0f, std::max(8.0f, screen_w - w - 8));
  set_size({w, kHeight});
  set_global_position({x, b.pos.y + b.size.y + kGap});
  for (auto& c : children()) c->set_size(size());
}

const Tooltip* shown_tooltip(const engine::Element& screen) {
  for (auto& c : screen.children()) {
    // A hidden element rules out its whole subtree, whatever the tooltip's own flag says.
    if (!c->visible()) continue;
    if (auto* t = dynamic_cast<const Tooltip*>(c.get())) return t;
    if (const Tooltip* t = shown_tooltip(*c)) return t;
  }
  return nullptr;
}

void describe_tooltip(const engine::Element& screen, nlohmann::json& out) {
  const Tooltip* t = shown_tooltip(screen);
  out[names::kTooltip] = t ? nlohmann::json(t->english_text()) : nlohmann::json(nullptr);
  out[std::string(names::kTooltip) + "_shown"] = t ? nlohmann::json(t->shown_text()) : nlohmann::json(nullptr);
}

}  // namespace game
