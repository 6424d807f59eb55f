/*
 * Keeps the board as a list of places stored column by column, where a place holds a colour
 * identity and a filled flag. build turns row-ordered colours into identities and fixes their
 * numbers; drop then fills places one at a time. Rearranging swaps whole places, so the filled
 * flag travels with its square, and the counts, colours and numbers stay valid until the next
 * build.
 */
#include "game/board/board_model.hpp"

#include <algorithm>
#include <numeric>

namespace game {

using engine::Color;

void PrintTo(const Cell& c, std::ostream* os) { *os << "(" << c.column << ", " << c.row << ")"; }
void PrintTo(const ColorId& id, std::ostream* os) { *os << "colour #" << id.index; }

bool hue_before(const Color& a, const Color& b) { return a.h() > b.h(); }

void BoardModel::build(int columns, int rows, std::span<const std::optional<Color>> cells) {
  columns_ = std::max(0, columns);
  rows_ = std::max(0, rows);
  places_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), Place{});
  colors_.clear();
  squares_ = 0;
  filled_ = 0;
  // What the player tells apart is the drawn colour: its 8-bit steps decide.
  std::vector<Color> drawn;  // by identity
  // Column order, so that identities are numbered as their first square comes in it.
  for (int c = 0; c < columns_; ++c)
    for (int r = 0; r < rows_; ++r) {
      // The input runs row by row but places_ runs column by column. On a board of 3 columns and 2
      // rows, cell (1, 1) reads entry 1 × 3 + 1 = 4 and is stored at 1 × 2 + 1 = 3.
      const std::size_t k = static_cast<std::size_t>(r) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(c);
      if (k >= cells.size() || !cells[k]) continue;
      const Color steps = cells[k]->quantized();
      // A colour not seen before makes find return the end, so id equals the size of drawn: the
      // next free identity. drawn and colors_ grow together, which lets one id index both.
      const auto id = static_cast<int>(std::find(drawn.begin(), drawn.end(), steps) - drawn.begin());
      if (id == static_cast<int>(drawn.size())) {
        drawn.push_back(steps);
        // The colour is kept unrounded for drawing and for its hue; the rounded steps serve only
        // to tell identities apart.
        colors_.push_back(*cells[k]);
      }
      places_[index({c, r})].color = ColorId{id};
      ++squares_;
    }

  // Numbers in hue order; among equal hues the identity that came first keeps the lower number.
  std::vector<float> hues;
  for (const Color& c : colors_) hues.push_back(c.h());
  std::vector<int> by_hue(colors_.size());
  std::iota(by_hue.begin(), by_hue.end(), 0);
  std::stable_sort(by_hue.begin(), by_hue.end(),
                   [&hues](int a, int b) { return hues[static_cast<std::size_t>(a)] > hues[static_cast<std::size_t>(b)]; });
  numbers_.assign(colors_.size(), 0);
  // Turns the sorted list of identities into a number per identity. Hues 0.1, 0.6, 0.3 give by_hue
  // 1, 2, 0, and so the numbers 3, 1, 2.
  for (std::size_t n = 0; n < by_hue.size(); ++n) numbers_[static_cast<std::size_t>(by_hue[n])] = static_cast<int>(n) + 1;
}

std::optional<ColorId> BoardModel::color_at(Cell c) const {
  const Place* p = place(c);
  return p ? p->color : std::nullopt;
}

bool BoardModel::filled(Cell c) const {
  const Place* p = place(c);
  return p && p->filled;
}

const Color& BoardModel::color(ColorId id) const {
  // Being static, the fallback outlives the call, so an unknown identity can still be answered by
  // reference.
  static const Color none{};
  return id.index >= 0 && id.index < static_cast<int>(colors_.size()) ? colors_[static_cast<std::size_t>(id.index)] : none;
}

std::vector<Cell> BoardModel::cells_in_column_order() const {
  std::vector<Cell> out;
  out.reserve(static_cast<std::size_t>(squares_));
  for (int c = 0; c < columns_; ++c)
    for (int r = 0; r < rows_; ++r)
      if (places_[index({c, r})].color) out.push_back({c, r});
  return out;
}

// Reads places_ straight through, which is column order only because of how index() lays it out.
// Entry i here belongs to entry i of cells_in_column_order.
std::vector<ColorId> BoardModel::colors_in_column_order() const {
  std::vector<ColorId> out;
  out.reserve(static_cast<std::size_t>(squares_));
  for (const Place& p : places_)
    if (p.color) out.push_back(*p.color);
  return out;
}

bool BoardModel::accepts(Cell c, ColorId id) const {
  const Place* p = place(c);
  // A hole has an empty optional, which never equals an identity, so it needs no test of its own.
  return p && p->color == id && !p->filled;
}

BoardModel::Drop BoardModel::drop(Cell c, ColorId id) {
  // Tested first because accepts is false for a cell off the board too, and the two results count
  // differently.
  if (!on_board(c)) return Drop::off_board;
  if (!accepts(c, id)) return Drop::refused;
  place(c)->filled = true;
  ++filled_;
  return Drop::accepted;
}

int BoardModel::number_of(ColorId id) const {
  return id.index >= 0 && id.index < static_cast<int>(numbers_.size()) ? numbers_[static_cast<std::size_t>(id.index)] : 0;
}

// ---------------------------------------------------------------- rearranging

std::vector<ColorId> BoardModel::hue_order() const {
  std::vector<ColorId> order = colors_in_column_order();
  // Stable, so squares of equal hue keep their column order; two identities that share a hue are
  // not grouped.
  std::stable_sort(order.begin(), order.end(), [this](ColorId a, ColorId b) { return hue_before(color(a), color(b)); });
  return order;
}

std::optional<Cell> BoardModel::first_of(ColorId id, std::span<const Cell> cells) const {
  for (Cell c : cells)
    if (places_[index(c)].color == id) return c;
  return std::nullopt;
}

std::vector<Swap> BoardModel::pass(std::span<const ColorId> target) {
  std::vector<Swap> swaps;
  const std::vector<Cell> cells = cells_in_column_order();  // holes never move
  for (std::size_t i = 0; i < target.size() && i < cells.size(); ++i) {
    const Cell here = cells[i];
    // The search restarts at the first cell, so it may take a square that was already in its
    // place. For squares A B A and target A A B, step two swaps cells 0 and 1 to give B A A, and
    // step three swaps 0 and 2 to give A A B.
    std::optional<Cell> found = first_of(target[i], cells);
    if (!found || *found == here) continue;
    // Also between two squares of one colour: they trade cells, each with its ball.
    std::swap(places_[index(here)], places_[index(*found)]);
    swaps.push_back({here, *found});
  }
  return swaps;
}

bool BoardModel::matches(std::span<const ColorId> target) const {
  // The size test also keeps target[i++] in range, since i advances once per square and not on
  // holes.
  if (target.size() != static_cast<std::size_t>(squares_)) return false;
  std::size_t i = 0;
  for (const Place& p : places_)
    if (p.color && *p.color != target[i++]) return false;
  return true;
}

// A pass runs before the first test, so even a board that already matches may trade squares of one
// colour. A target whose size differs from the number of squares never matches and runs to the
// cap: 5 passes for 4 squares.
BoardModel::Rearrangement BoardModel::rearrange(std::span<const ColorId> target) {
  // The hue order settles after at most one pass per colour block; a shuffled order with
  // repeated colours has no such bound, so the passes are capped.
  const int limit = std::max(1, squares_) + 1;
  Rearrangement out;
  do {
    std::vector<Swap> swaps = pass(target);
    out.swaps.insert(out.swaps.end(), swaps.begin(), swaps.end());
    ++out.passes;
  } while (!matches(target) && out.passes < limit);
  return out;
}

}  // namespace game
