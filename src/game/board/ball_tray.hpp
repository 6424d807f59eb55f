// The ball tray `BallTray`: the colour groups of the board (one per colour identity, with
// the number of its squares still waiting for a ball), laid out as one ball per group in
// an 8 × 2 grid, and the two group lists through which the tray stays stocked as balls
// are placed: every group in shuffled order, and the groups shown in the tray.
#pragma once
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/color.hpp"
#include "engine/core/element.hpp"
#include "game/board/board_model.hpp"

namespace game {

class SquareBoard;

// A colour group: a colour of the board and how many of its squares still wait for a ball.
struct ColorGroup {
  ColorId color;
  int count = 0;
};

class BallTray {
 public:
  // Builds the groups from the board's squares and lays out their balls. Keeps the
  // board's colours, not the board.
  void init(engine::Element* container, int columns, int rows, const SquareBoard& board);
  // The groups of these squares' identities, counted and shuffled; none shown yet.
  void make_groups(std::span<const ColorId> squares);
  void spawn_balls();
  // The element its balls are in (nullptr before init).
  const engine::Element* container() const { return main_container_; }

  int width() const { return width_; }
  int height() const { return height_; }
  float offset() const { return offset_; }
  // First tray column for n groups.
  int first_column(int groups) const;
  // The tray's columns run across the screen (portrait); or down it, its rows across
  // (landscape, where the tray stands beside the board). Cells, their order and the
  // balls' groups are the same either way. Set before init, and at every turn.
  bool across() const { return across_; }
  void set_across(bool across) { across_ = across; }
  // A cell's top-left corner in the tray container.
  engine::Vec2 cell_position(int column, int row) const;

  // Every group, shuffled; the groups shown in the tray, in the order they were shown.
  std::vector<const ColorGroup*> all_groups() const { return {all_.begin(), all_.end()}; }
  std::vector<const ColorGroup*> shown_groups() const { return {shown_.begin(), shown_.end()}; }
  const ColorGroup* group_of(ColorId color) const;
  bool shown(ColorId color) const;
  // Groups with a count above 0 that are not shown.
  int waiting_groups() const;
  // The colour a ball of the tray is drawn in.
  const engine::Color& tint(ColorId color) const;

  // A ball of `color` was placed: its group waits for one square fewer. The colour of the
  // ball that takes its cell: its own while the group has squares left, else the first
  // waiting group's, which is shown from now on; none when nothing waits.
  std::optional<ColorId> restock(ColorId color);

 private:
  ColorGroup* find(ColorId color) const;

  engine::Element* main_container_ = nullptr;
  int width_ = 8;
  int height_ = 2;
  float offset_ = 0;
  bool across_ = true;
  std::vector<engine::Color> colors_;  // the board's, by identity
  std::vector<std::unique_ptr<ColorGroup>> groups_;
  std::vector<ColorGroup*> all_;    // every group, shuffled
  std::vector<ColorGroup*> shown_;  // the groups shown in the tray
};

}  // namespace game
