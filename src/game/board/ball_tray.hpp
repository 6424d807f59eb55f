// The ball tray `BallTray`: the colour groups of the board (one per hue, with the
// number of squares still waiting for a ball), laid out as one ball per group in an
// 8 × 2 grid, and the two group lists through which the balls keep the tray stocked.
#pragma once
#include <memory>
#include <vector>

#include "engine/core/color.hpp"
#include "engine/core/element.hpp"

namespace game {

class SquareBoard;

// A colour group record; both lists of the tray point at the same records.
struct ColorGroup {
  engine::Color color;
  int count = 0;
};

class BallTray {
 public:
  engine::Element* main_container = nullptr;
  int width = 8;
  int height = 2;
  float offset = 0;
  // The tray's columns run across the screen (portrait); false: down it, its rows across
  // (landscape, where the tray stands beside the board). Cells, their order and the
  // balls' groups are the same either way.
  bool across = true;
  std::vector<ColorGroup*> all_groups;    // every group, shuffled
  std::vector<ColorGroup*> shown_groups;  // the groups shown in the tray

  void init(engine::Element* container, int columns, int rows, const SquareBoard& board);
  void make_groups(const std::vector<engine::Color>& colors);
  void spawn_balls();
  // First tray column for n groups.
  int first_column(int groups) const;
  // A cell's top-left corner in the tray container.
  engine::Vec2 cell_position(int column, int row) const;
  // Groups with a count above 0 that are not shown.
  int waiting_groups() const;

 private:
  std::vector<std::unique_ptr<ColorGroup>> groups_;
};

}  // namespace game
