// The daily board's rotation: which board of the catalogue is the board of a day, the same
// for every player on that date. The catalogue's boards (its pictures and its random
// boards) come round in cycles of one board a day, each board once a cycle, each cycle in
// an order of its own; no board comes again within 60 days, across the end of a cycle too.
// Every number is drawn from the game's own generator, so a day's board and its colours are
// the same on the desktop and in the browser.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace game {

// No board is the daily board twice within this many days.
inline constexpr int kNoRepeatDays = 60;

struct DailyBoard {
  std::int64_t day = 0;  // days from 1970-01-01 (engine/core/calendar.hpp)
  std::string family;    // the board's colour set and level number in the catalogue
  int level_number = 0;
  std::uint64_t seed = 0;  // the day's seed: the order of its colours and of its balls
};

struct BoardRef {
  std::string family;
  int level_number = 0;
  bool operator==(const BoardRef&) const = default;
};

// Every board of the catalogue, set after set, each set's by level number.
const std::vector<BoardRef>& rotation_boards();
// The boards of one cycle in the order of their days (the cycle of day d is the floor of
// d / the number of boards).
std::vector<BoardRef> rotation_cycle(std::int64_t cycle, const std::vector<BoardRef>& boards);
DailyBoard board_of_day(std::int64_t day);

}  // namespace game
