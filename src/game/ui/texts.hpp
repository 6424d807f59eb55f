// Every text the game shows that is made in its code rather than given by a level: here in
// one place, so that each can be put through the translation lookup as one.
#pragma once
#include <string>
#include <string_view>

namespace game::texts {

// The results screen: what the next star needs, and a set that is finished.
inline constexpr const char* kEveryStar = "every star earned";
// "gold from 95%: 2 moves fewer".
std::string next_star(std::string_view star, int threshold, int moves_fewer);
std::string set_finished(std::string_view family);  // "every red picture found!"
inline constexpr const char* kSetFinishedLine = "the whole set is rated";

// The word for a rating's star, as the player reads it.
std::string_view star_word(int rating);

}  // namespace game::texts
