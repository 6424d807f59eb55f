#include "game/menus/level_choice.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/app.hpp"
#include "engine/widgets/label.hpp"
#include "game/board/square_board.hpp"
#include "game/colors/colormap.hpp"
#include "game/flow/reveal.hpp"
#include "game/levels/catalogue.hpp"
#include "game/levels/limits.hpp"
#include "game/menus/star_badge.hpp"
#include "game/state/global.hpp"
#include "game/state/tally.hpp"
#include "game/ui/names.hpp"
#include "game/ui/paths.hpp"

namespace game {

void Thumbnail::draw(engine::DrawList& out, const engine::DrawCmd& base) const {
  const engine::Vec2 cell = base.rect.size / 8.0f;
  const float gap = std::max(1.0f, cell.x * 0.12f);
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (!cells[i]) continue;
    const engine::Vec2 at{cell.x * static_cast<float>(i % 8), cell.y * static_cast<float>(i / 8)};
    engine::DrawCmd c = base;
    c.kind = engine::DrawCmd::Kind::rect;
    c.rect = {base.rect.pos + at + engine::Vec2{gap, gap} * 0.5f, cell - engine::Vec2{gap, gap}};
    c.color = base.color * *cells[i];
    out.cmds.push_back(std::move(c));
  }
}

std::array<std::optional<engine::Color>, 64> finished_colors(engine::App& app, const std::string& family, int number,
                                                             std::optional<std::uint64_t> seed) {
  Pattern pattern;
  for (PatternCell& h : pattern) h.kind = PatternCell::Kind::generated;
  bool random_colors = true;
  if (const LevelRecord* rec = find_level(family, number)) {
    pattern = rec->pattern;
    random_colors = rec->random_colors;
  }
  RandomColor* rc = random_color(app);
  if (!rc) return {};
  std::vector<engine::Color> colors;
  std::array<bool, 64> present{};
  int n = 0;
  for (std::size_t i = 0; i < pattern.size() && i < present.size(); ++i)
    if (pattern[i].present()) {
      present[i] = true;
      ++n;
      if (!random_colors) colors.push_back(color_from_text(pattern[i].color));
    }
  if (random_colors) {
    colors = rc->palette(family, n);
    if (seed) {
      // The board's first draw, as the game screen makes it right after seeding: the
      // colours it was played in, in the order its gradient breaks ties by.
      engine::Random random;
      random.seed(*seed);
      random.shuffle(colors);
    }
    // A random board shows the gradient it settles into when finished.
    return gradient_cells(present, std::move(colors), rc->get_hue_range(family));
  }
  colors = rc->adapt_colors(colors);
  std::array<std::optional<engine::Color>, 64> out{};
  std::size_t k = 0;
  for (std::size_t i = 0; i < present.size() && k < colors.size(); ++i)
    if (present[i]) out[i] = colors[k++];
  return out;
}

void LevelButton::show_thumbnail(const std::array<std::optional<engine::Color>, 64>& cells) {
  if (auto* m = find_as<Thumbnail>(names::kThumbnail)) {
    m->cells = cells;
    m->show();
  }
  if (auto* l = find_as<engine::Label>("Label")) {
    l->set_outline_color(engine::colors::white);
    l->set_outline_size(7);
  }
}

LevelButton::LevelButton(std::string texture) : engine::Button("SubLevelButton", std::move(texture)) {}

void LevelButton::show_rating(int r) { game::show_rating(*this, r); }

void LevelButton::ready() {
  feedback_.attach(*this);
  activated.connect(this, [this] {
    engine::App& a = *engine::app_of(*this);
    if (Global* g = global(a)) g->selection.level_number = number;
    a.change_scene(layouts::kGame);
  });
}

LevelChoice::LevelChoice() : engine::ColorRect("SubLevel", engine::Color::hex("fbf5ff")) {}

void LevelChoice::ready() {
  Global* g = global(*engine::app_of(*this));
  engine::Element* box = find_child("LevelBox");
  if (!box) return;
  const int row = g ? g->selection.set_row : -1;
  const bool has_row = row >= 0 && row < kSetCount;

  const std::optional<int> next = g && has_row ? next_level(g->stars, row) : std::nullopt;
  int n = 1;
  if (engine::Element* button_rows = box->find_child(names::kButtonRows, false))
    for (auto& button_row : button_rows->children())
      for (auto& c : button_row->children()) {
        auto* b = dynamic_cast<LevelButton*>(c.get());
        if (!b) continue;
        b->number = n;
        b->set_name(std::to_string(n));
        if (auto* l = b->find_as<engine::Label>("Label")) l->set_text(std::to_string(n));
        // Only 25 level entries precede the set rating in a row.
        if (g && has_row && n <= kLevelsPerSet) {
          int r = g->ratings()[static_cast<std::size_t>(row)][static_cast<std::size_t>(n - 1)];
          b->show_rating(r);
          if (r > 0) b->show_thumbnail(finished_colors(*engine::app_of(*this), g->selection.family, n));
        }
        if (engine::Element* mark = b->find_child(names::kNextLevel, false)) mark->set_visible(next == n);
        ++n;
      }

  if (auto* title = dynamic_cast<engine::Label*>(box->find_child("Label", false)))
    if (const ColorFamily* fam = g ? color_family(g->selection.family) : nullptr) {
      title->set_font_color(engine::Color::hex(fam->font_color));
      title->set_outline_color(engine::Color::hex(fam->font_outline_modulate));
    }
}

void LevelChoice::describe(nlohmann::json& out) const {
  nlohmann::json badges = nlohmann::json::object();
  nlohmann::json pictures = nlohmann::json::array();
  const engine::Element* box = find_child("LevelBox");
  if (const engine::Element* button_rows = box ? box->find_child(names::kButtonRows, false) : nullptr)
    for (auto& button_row : button_rows->children())
      for (auto& c : button_row->children())
        if (auto* b = dynamic_cast<const LevelButton*>(c.get())) {
          badges[std::to_string(b->number)] = badge_shown(*b);
          const engine::Element* m = b->find_child(names::kThumbnail, false);
          if (m && m->visible()) pictures.push_back(b->number);
        }
  out["badges"] = badges;
  out["pictures"] = pictures;  // the levels whose finished board shows behind their number
  // The level marked as the one to play next.
  nlohmann::json next = nullptr;
  if (const engine::Element* button_rows = box ? box->find_child(names::kButtonRows, false) : nullptr)
    for (auto& button_row : button_rows->children())
      for (auto& c : button_row->children())
        if (auto* b = dynamic_cast<const LevelButton*>(c.get()))
          if (const engine::Element* mark = b->find_child(names::kNextLevel, false); mark && mark->visible()) next = b->number;
  out["next"] = next;
}

}  // namespace game
