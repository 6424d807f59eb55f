// The level report: every level measured as the player sees it (its squares, its colours
// in play and how close the closest two look, to normal vision and to the two commonest
// dichromacies), pictures whose outlines are near copies of each other, and how each
// set's levels climb. The thresholds are the catalogue's content rules for drawing.
#pragma once
#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/color.hpp"
#include "game/levels/catalogue.hpp"
#include "measures.hpp"

namespace level_report {

inline constexpr double kMinNormal = 10;     // CIEDE2000 of a picture's closest two colours
inline constexpr double kMinDichromat = 5;   // the same under deuteranopia and protanopia
inline constexpr double kMinRamp = 0.6;      // Spearman of squares x colours against the level number
inline constexpr double kMaxOverlap = 0.9;   // shared squares over the squares of either picture

// The colour of every square of a level as the game draws it, in row order: a picture's
// colour texts through the board's own derivation and pastel mix, a random level's
// palette in the order it is made (the game then shuffles it). Channels in 8 bits.
std::vector<engine::Color> drawn_colours(const game::LevelRecord& r, std::string_view family);
// Each channel rounded to the nearest of the 256 values a screen shows.
engine::Color to_8bit(engine::Color c);
Rgb rgb_of(engine::Color c);

struct ClosestPair {
  double delta_e = 0;
  std::string first, second;  // the colour texts as written (a random level: the drawn colours)
};

struct LevelMeasure {
  std::string family;
  int number = 0;
  std::string name;
  bool picture = false;
  int squares = 0;
  int colours = 0;  // different colours in play
  std::array<std::optional<ClosestPair>, 3> closest;  // by Vision; nothing with fewer than two colours
  std::uint64_t shape = 0;  // bit k set: cell k (row by row) holds a square
  std::string alike;        // the other picture whose outline is most like this one's, "" for none
  double alike_iou = 0;
  bool excepted = false;    // listed in the exceptions: its colours are not held to the thresholds
  bool full_board() const { return squares == 64; }
  std::string where() const;  // "red 7"
  const std::optional<ClosestPair>& under(Vision v) const { return closest[static_cast<std::size_t>(v)]; }
  // A picture whose closest two colours are closer than the threshold for this vision
  // (excepted or not).
  bool too_close(Vision v) const;
};
LevelMeasure measure_level(std::string_view family, int number, const game::LevelRecord& r);

// A level whose colours may stay close because its subject needs them so.
struct ColourException {
  std::string family;
  int number = 0;
  std::string reason;
  int line = 0;
};
struct ExceptionFile {
  std::vector<ColourException> entries;
  std::vector<std::string> errors;  // each names the line
};
// Lines "SET N reason", '#' starts a comment line; `label` names the file in messages.
ExceptionFile parse_exceptions(std::string_view text, std::string_view label);
// The same from a file; nothing when it cannot be read.
std::optional<ExceptionFile> read_exceptions(const std::string& path);

struct Ramp {
  std::string family;
  int levels = 0;              // the levels it is taken over
  std::optional<double> rho;   // nothing when it is undefined (all levels equally busy)
};
struct Overlap {
  std::string first_family, second_family;
  std::string first, second;  // "red 17 heart"
  double iou = 0;
};
struct Problem {
  std::string family;  // the set it is about
  std::string where;
  std::string what;
  std::string other_family = {};  // the second set of an overlap across two sets
};
struct Report {
  std::vector<LevelMeasure> levels;  // in set and level order
  std::vector<Ramp> ramps;
  std::vector<Overlap> overlaps;
  std::vector<Problem> problems;     // every broken threshold; empty when all hold
  std::vector<Problem> notes;        // worth knowing, breaks nothing
};

Report build_report(const game::Catalogue& cat, const std::vector<ColourException>& exceptions);
// The part of the report about these sets: their levels, ramps and problems, and the
// overlaps their pictures have with any other.
Report only_sets(const Report& report, const std::vector<std::string>& families);

// The order of a set's levels that climbs the most while every picture of a fixed kind
// stays among the places of its kind; pairs of (new level number, current level number).
struct Proposal {
  std::string family;
  std::vector<std::pair<int, int>> order;
  std::optional<double> rho;
};
Proposal propose_order(const Report& report, std::string_view family);

// A value cut (not rounded) to `places` decimals, so that a printed value under a
// threshold is exactly a value that breaks it.
std::string cut(double v, int places);

std::string table_text(const Report& report);
std::string ramps_text(const Report& report);
std::string problems_text(const Report& report);
std::string proposal_text(const Report& report, const Proposal& p);
nlohmann::ordered_json report_json(const Report& report, const std::vector<Proposal>& proposals);

}  // namespace level_report
