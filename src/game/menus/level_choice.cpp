/*
 * Builds the level buttons of the chosen set and works out the finished picture of a level. When
 * the screen is ready it numbers its buttons, gives them their ratings from Global and hands each
 * rated one the cells from finished_colors, which its Thumbnail then draws. A press goes the other
 * way: the button writes its number into the shared selection and opens the game. The buttons must
 * have bound their own parts before the screen fills them in.
 */
#include "game/menus/level_choice.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/app.hpp"
#include "engine/core/parts.hpp"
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
  // The gap is 12 percent of a cell's width, but at least 1. On a picture 80 wide a cell is 10 and
  // the gap 1.2, so each square is 8.8 wide and starts 0.6 inside its cell.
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

// Returns the 64 cells row by row, with absent cells empty. A level with fixed colours takes them
// from its pattern and ignores the seed; one with random colours gets a palette arranged as a
// gradient.
std::array<std::optional<engine::Color>, 64> finished_colors(engine::App& app, const std::string& family, int number,
                                                             std::optional<std::uint64_t> seed) {
  Pattern pattern;
  // A level that is not in the catalogue keeps this default: every cell generated, in random
  // colours.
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
      // Fixed colours are gathered for present cells only, in board order; the loop at the end
      // deals them out in that same order, so the two must skip the same cells.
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
  // The check on k stops the dealing if there are fewer colours than present cells; the cells left
  // over stay empty.
  for (std::size_t i = 0; i < present.size() && k < colors.size(); ++i)
    if (present[i]) out[i] = colors[k++];
  return out;
}

// The white outline keeps the number readable on top of the picture.
void LevelButton::show_thumbnail(const std::array<std::optional<engine::Color>, 64>& cells) {
  parts_.thumbnail->cells = cells;
  parts_.thumbnail->show();
  parts_.number->set_outline_color(engine::colors::white);
  parts_.number->set_outline_size(7);
}

bool LevelButton::shows_thumbnail() const { return parts_.thumbnail->visible(); }

// The number is also the button's name and the level that a press selects, so all three change
// together here.
void LevelButton::show_number(int n) {
  number = n;
  set_name(std::to_string(n));
  parts_.number->set_text(std::to_string(n));
}

void LevelButton::mark_next(bool next) { parts_.next_mark->set_visible(next); }
bool LevelButton::marked_next() const { return parts_.next_mark->visible(); }

LevelButton::LevelButton(std::string texture) : engine::Button("SubLevelButton", std::move(texture)) {}

void LevelButton::show_rating(int r) { parts_.badge->show_rating(r); }

void LevelButton::ready() {
  using engine::bind_part;
  parts_.badge = &bind_part<StarBadge>(*this, names::kStarBadge);
  parts_.thumbnail = &bind_part<Thumbnail>(*this, names::kThumbnail);
  parts_.number = &bind_part<engine::Label>(*this, names::kLabel);
  parts_.next_mark = &bind_part<engine::Element>(*this, names::kNextLevel);
  feedback_.attach(*this);
  activated.connect(this, [this] {
    engine::App& a = *engine::app_of(*this);
    // The number is read at the press, not when the handler is connected, because the screen
    // assigns it later. It goes into the selection before the scene changes, so that the game
    // opens with the level already chosen.
    if (Global* g = global(a)) g->selection.level_number = number;
    a.change_scene(layouts::kGame);
  });
}

LevelChoice::LevelChoice() : engine::ColorRect("SubLevel", engine::Color::hex("fbf5ff")) {}

void LevelChoice::ready() {
  const std::string box = std::string(names::kContent) + "/" + names::kLevelBox + "/";
  title_ = &engine::bind_part<engine::Label>(*this, box + names::kLabel);
  for (auto& button_row : engine::bind_part<engine::Container>(*this, box + names::kButtonRows).children())
    for (auto& c : button_row->children())
      if (auto* b = dynamic_cast<LevelButton*>(c.get())) buttons_.push_back(b);

  Global* g = global(*engine::app_of(*this));
  // Without a Global the row is -1; the buttons then still get their numbers, but no ratings,
  // pictures or next mark.
  const int row = g ? g->selection.set_row : -1;
  const bool has_row = row >= 0 && row < kSetCount;
  const std::optional<int> next = g && has_row ? next_level(g->stars, row) : std::nullopt;
  int n = 1;
  // Numbers run on from one row of buttons to the next, in the layout's order.
  for (LevelButton* b : buttons_) {
    b->show_number(n);
    // Only 25 level entries precede the set rating in a row.
    if (g && has_row && n <= kLevelsPerSet) {
      int r = g->ratings()[static_cast<std::size_t>(row)][static_cast<std::size_t>(n - 1)];
      b->show_rating(r);
      if (r > 0) b->show_thumbnail(finished_colors(*engine::app_of(*this), g->selection.family, n));
    }
    // An empty next equals no number, so in that case the mark is cleared on every button.
    b->mark_next(next == n);
    ++n;
  }
  // For an unknown family the title keeps the colours it has from the layout.
  if (const ColorFamily* fam = g ? color_family(g->selection.family) : nullptr) {
    title_->set_font_color(engine::Color::hex(fam->font_color));
    title_->set_outline_color(engine::Color::hex(fam->font_outline_modulate));
  }
}

void LevelChoice::describe(nlohmann::json& out) const {
  nlohmann::json badges = nlohmann::json::object();
  nlohmann::json pictures = nlohmann::json::array();
  // Stays null in the state when no button carries the mark.
  nlohmann::json next = nullptr;  // the level marked as the one to play next
  for (const LevelButton* b : buttons_) {
    badges[std::to_string(b->number)] = b->badge().shown();
    if (b->shows_thumbnail()) pictures.push_back(b->number);
    if (b->marked_next()) next = b->number;
  }
  out["badges"] = badges;
  out["pictures"] = pictures;  // the levels whose finished board shows behind their number
  out["next"] = next;
}

}  // namespace game
