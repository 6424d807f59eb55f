/*
 * Counts a set's stars, judges whether it is finished or all gold, and picks the level to play
 * next, all from the stars table passed in. Every row is reached through one range check, so a row
 * outside the table gives 0, false or nothing.
 */
#include "game/state/tally.hpp"

#include <algorithm>
#include <numeric>

namespace game {

namespace {
// The ratings of a set's levels (its set rating left out), or none for a row out of range.
const int* levels_of(const StarsTable& t, int set_row) {
  return set_row >= 0 && set_row < kSetCount ? t[static_cast<std::size_t>(set_row)].data() : nullptr;
}
}  // namespace

int stars_of_set(const StarsTable& t, int set_row) {
  const int* r = levels_of(t, set_row);
  return r ? std::accumulate(r, r + kLevelsPerSet, 0) : 0;
}

bool all_gold(const StarsTable& t, int set_row) {
  const int* r = levels_of(t, set_row);
  return r && std::all_of(r, r + kLevelsPerSet, [](int e) { return e >= 3; });
}

bool set_finished(const StarsTable& t, int set_row) {
  const int* r = levels_of(t, set_row);
  return r && std::all_of(r, r + kLevelsPerSet, [](int e) { return e >= 1; });
}

int stars_total(const StarsTable& t) {
  int n = 0;
  for (int row = 0; row < kSetCount; ++row) n += stars_of_set(t, row);
  return n;
}

std::optional<int> next_level(const StarsTable& t, int set_row) {
  const int* r = levels_of(t, set_row);
  if (!r) return std::nullopt;
  // Unrated levels come before those short of gold: ratings 3, 2, 0 give level 3, and once that is
  // rated, level 2.
  for (int below : {1, 3})
    for (int n = 0; n < kLevelsPerSet; ++n)
      if (r[n] < below) return n + 1;
  return std::nullopt;
}

}  // namespace game
