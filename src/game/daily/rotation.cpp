#include "game/daily/rotation.hpp"

#include "engine/core/random.hpp"
#include "game/levels/catalogue.hpp"
#include "game/levels/limits.hpp"

namespace game {

namespace {

// Kept apart from every other use of the day's number as a seed.
constexpr std::uint64_t kCycleSalt = 0x6461696c79637963ull;
constexpr std::uint64_t kDaySalt = 0x6461696c79646179ull;

std::int64_t floor_div(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

}  // namespace

const std::vector<BoardRef>& rotation_boards() {
  static const std::vector<BoardRef> boards = [] {
    std::vector<BoardRef> out;
    for (std::string_view family : kFamilies)
      for (int n = 1; n <= kLevelsPerSet; ++n)
        if (find_level(family, n)) out.push_back({std::string(family), n});
    return out;
  }();
  return boards;
}

// A cycle's first days take their boards from one half of the catalogue (every other board
// in its order) and its last days from the other half, so a board seen near the end of a
// cycle is never among the first days of the next: a board's next day is at least
// kNoRepeatDays + 1 days later. Between those, the rest of both halves in any order.
std::vector<BoardRef> rotation_cycle(std::int64_t cycle, const std::vector<BoardRef>& boards) {
  engine::Random random;
  random.seed(engine::splitmix64(kCycleSalt ^ engine::splitmix64(static_cast<std::uint64_t>(cycle))));
  const std::size_t ends = kNoRepeatDays;
  if (boards.size() < 2 * ends) {
    // Too few boards to keep them apart: every board once a cycle, in any order.
    std::vector<BoardRef> all = boards;
    random.shuffle(all);
    return all;
  }
  std::vector<BoardRef> early, late;
  for (std::size_t i = 0; i < boards.size(); ++i) (i % 2 == 0 ? early : late).push_back(boards[i]);
  random.shuffle(early);
  random.shuffle(late);
  std::vector<BoardRef> middle(early.begin() + static_cast<std::ptrdiff_t>(ends), early.end());
  middle.insert(middle.end(), late.begin(), late.end() - static_cast<std::ptrdiff_t>(ends));
  random.shuffle(middle);
  std::vector<BoardRef> order(early.begin(), early.begin() + static_cast<std::ptrdiff_t>(ends));
  order.insert(order.end(), middle.begin(), middle.end());
  order.insert(order.end(), late.end() - static_cast<std::ptrdiff_t>(ends), late.end());
  return order;
}

DailyBoard board_of_day(std::int64_t day) {
  const std::vector<BoardRef>& boards = rotation_boards();
  DailyBoard b;
  b.day = day;
  b.seed = engine::splitmix64(kDaySalt ^ static_cast<std::uint64_t>(day));
  if (boards.empty()) return b;
  const auto n = static_cast<std::int64_t>(boards.size());
  const std::int64_t cycle = floor_div(day, n);
  const BoardRef ref = rotation_cycle(cycle, boards)[static_cast<std::size_t>(day - cycle * n)];
  b.family = ref.family;
  b.level_number = ref.level_number;
  return b;
}

}  // namespace game
