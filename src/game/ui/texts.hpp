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
std::string set_finished(std::string_view family);  // "red set complete!"
inline constexpr const char* kSetFinishedLine = "every level has its stars";
inline constexpr const char* kSetFinishedOk = "hooray!";

// The stars of a set or of the whole game, of the most it can give: "41/75".
std::string stars_of(int stars, int most);
// A set all gold: "all gold: 75/75".
inline std::string all_gold(std::string_view stars) { return "all gold: " + std::string(stars); }

// The gallery.
inline constexpr const char* kGallery = "gallery";
std::string pictures_found(int found, int all);          // "12 of 200 pictures found"
std::string levels_of(std::string_view family, int first, int last);  // "red 1-9"
std::string page_of(int page, int pages);                 // "4 / 24"

// The offer of the numbers on a board of close colours.
inline constexpr const char* kOfferPrompt = "these colours are very close";
inline constexpr const char* kOfferTake = "show numbers";
inline constexpr const char* kOfferDecline = "no thanks";

// The power-up token's tip, the first time it is seen: what it does and what it costs.
inline constexpr const char* kPowerUpTip = "drag it out to sort the board by hue";
std::string power_up_cost(int moves);  // "it costs 5 moves"

// What the toggles do, on hover and on the keyboard's focus.
inline constexpr const char* kShowNumbers = "show a number on every colour";
inline constexpr const char* kHideNumbers = "hide the numbers";
inline constexpr const char* kSoundOff = "turn the sound off";
inline constexpr const char* kSoundOn = "turn the sound on";

// The word for a rating's star, as the player reads it.
std::string_view star_word(int rating);

}  // namespace game::texts
