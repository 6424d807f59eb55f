// What the stars table says of the player's progress: a set's stars of the most it can
// give (3 a level), a set all gold, a set finished (every level rated), the stars of every
// set together, and the level of a set to play next.
#pragma once
#include <optional>

#include "game/levels/limits.hpp"
#include "game/state/global.hpp"

namespace game {

inline constexpr int kMostStarsOfASet = 3 * kLevelsPerSet;
inline constexpr int kMostStars = kMostStarsOfASet * kSetCount;

// A row out of the table's range counts nothing.
int stars_of_set(const StarsTable& t, int set_row);
bool all_gold(const StarsTable& t, int set_row);
bool set_finished(const StarsTable& t, int set_row);
int stars_total(const StarsTable& t);
// The first level without a rating; when every level has one, the first short of gold;
// nothing when the set is all gold.
std::optional<int> next_level(const StarsTable& t, int set_row);

}  // namespace game
