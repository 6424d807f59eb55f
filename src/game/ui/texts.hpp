// The texts the game shows that its code writes rather than a level gives: here in one
// place, each marked for the translators, and each made in a language — the player's
// (`spoken(app)`) on the screen, English (`english()`) for the state, which scripts read
// in English whatever the player reads.
#pragma once
#include <string>
#include <string_view>

#include "engine/core/translation.hpp"
#include "game/language/language.hpp"

namespace game::texts {

// A plain text of this file in the language `in`.
std::string say(const engine::Translation& in, std::string_view english);

// ----- the results screen: what the next star needs, and a set that is finished
// TRANSLATORS: the results screen's line under the bar after a gold rating: nothing more to win.
inline constexpr const char* kEveryStar = tr_later("every star earned");
// "gold from 95%: 2 moves fewer" (rating 1 bronze, 2 silver, 3 gold; `moves_fewer` from 1).
std::string next_star(const engine::Translation& in, int rating, int threshold, int moves_fewer);
// "red set complete!", the set by its key.
std::string set_finished(const engine::Translation& in, std::string_view family);
// TRANSLATORS: the card that celebrates a colour set whose every level has a rating, under its title.
inline constexpr const char* kSetFinishedLine = tr_later("every level has its stars");
// TRANSLATORS: the button that closes that card: a cheer.
inline constexpr const char* kSetFinishedOk = tr_later("hooray!");

// ----- stars
// The stars of a set or of the whole game, of the most it can give: "41/75".
std::string stars_of(const engine::Translation& in, int stars, int most);
// A set all gold: "all gold: 75/75".
std::string all_gold(const engine::Translation& in, int stars, int most);

// ----- the gallery
// TRANSLATORS: the title of the screen of every level's picture, and the caption of its button on the main menu.
inline constexpr const char* kGallery = tr_later("gallery");
std::string pictures_found(const engine::Translation& in, int found, int all);  // "12 of 200 pictures found"
std::string levels_of(const engine::Translation& in, std::string_view family, int first, int last);  // "red 1-9"
std::string page_of(const engine::Translation& in, int page, int pages);  // "4 / 24"
// A picture not found yet, by its set and number: "red 4".
std::string level_of(const engine::Translation& in, std::string_view family, int number);

// ----- the offer of the numbers on a board of close colours
// TRANSLATORS: a card over a board whose colours are hard to tell apart by eye; it offers the numbers assist.
inline constexpr const char* kOfferPrompt = tr_later("these colours are very close");
// TRANSLATORS: the card's button that turns the numbers assist on (a number on every colour).
inline constexpr const char* kOfferTake = tr_later("show numbers");
// TRANSLATORS: the card's other button: the board stays as it is.
inline constexpr const char* kOfferDecline = tr_later("no thanks");

// ----- the power-up token's tip, the first time it is seen: what it does and what it costs
// TRANSLATORS: the first line of the tip under the power-up token (a tile dragged out of its slot that sorts the board's squares by colour).
inline constexpr const char* kPowerUpTip = tr_later("drag it out to sort the board by hue");
std::string power_up_cost(const engine::Translation& in, int moves);  // "it costs 5 moves"

// ----- what the toggles do, under a resting mouse and the keyboard's ring
// TRANSLATORS: what the "123" button does while the numbers assist is off.
inline constexpr const char* kShowNumbers = tr_later("show a number on every colour");
// TRANSLATORS: what the "123" button does while the numbers assist is on.
inline constexpr const char* kHideNumbers = tr_later("hide the numbers");
// TRANSLATORS: what the loudspeaker button does while the sound is on.
inline constexpr const char* kSoundOff = tr_later("turn the sound off");
// TRANSLATORS: what the loudspeaker button does while the sound is off.
inline constexpr const char* kSoundOn = tr_later("turn the sound on");

}  // namespace game::texts
