// The content rules of the level catalogue, one function per family of rules. The
// build-time check and the unit tests both run them; each answers the levels (or, for a
// rule about a whole set, the set) that break it, with the reason.
#pragma once
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/levels/catalogue.hpp"

namespace game {

struct Finding {
  std::string where;   // a level key such as "level_red_7", or a set such as "red"
  std::string reason;
  bool operator==(const Finding&) const = default;
};
using Findings = std::vector<Finding>;

Findings check_level_numbers(const Catalogue& cat);   // which levels each set has (purple has no 15)
Findings check_record_kinds(const Catalogue& cat);    // pictures and random levels where they belong
Findings check_no_greys(const Catalogue& cat);        // every colour has a hue
Findings check_min_squares(const Catalogue& cat);     // at least 4 squares on every board
Findings check_max_colours(const Catalogue& cat);     // at most 13 colour texts in a picture
Findings check_set_ranges(const Catalogue& cat);      // squares and colours per set, both ends reached
Findings check_full_boards(const Catalogue& cat);     // exactly the designated 64-square pictures
Findings check_single_colours(const Catalogue& cat);  // exactly the designated one-colour pictures
Findings check_same_hue_pairs(const Catalogue& cat);  // hues apart, but for the designated pictures
Findings check_rainbow_boards(const Catalogue& cat);  // every level 25, and the rainbow set's shapes
Findings check_names(const Catalogue& cat);           // name rules and the counts of special names
Findings check_shared_name(const Catalogue& cat);     // purple 10 and red 17 share their name

struct NamedCheck {
  std::string_view name;
  Findings (*run)(const Catalogue&);
};
std::span<const NamedCheck> all_checks();

// The places of a hue set that the content rules tie to one kind of picture. A tool that
// reorders a set keeps every picture of such a kind among the places of its kind.
struct FixedPlace {
  std::string_view family;
  int number;
  std::string_view kind;  // "full board", "single colour", "same-hue pair", "shared name", "random"
};
std::vector<FixedPlace> fixed_places();

// One finding a line, for a failing test or the build log.
std::string describe(const Findings& findings);
void PrintTo(const Finding& f, std::ostream* os);

// Degrees of the colour's hue in play, [0, 360); greys read 0.
float hue_degrees(std::string_view colour_text);
int square_count(const LevelRecord& r);

}  // namespace game
