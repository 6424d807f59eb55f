// How many there are of each: colour sets, levels in a set, entries in a row of the stars
// table. Everything that counts them counts from here.
#pragma once

namespace game {

inline constexpr int kSetCount = 8;  // the colour sets with levels, and the rows of the stars table
inline constexpr int kLevelsPerSet = 25;  // levels 1 to 25; the last of a hue set is a random board
// A row of the stars table: the ratings of levels 1 to 25 (entries 0 to 24), then the set's.
inline constexpr int kStarsRowEntries = kLevelsPerSet + 1;
inline constexpr int kSetRatingEntry = kLevelsPerSet;

}  // namespace game
