// The level catalogue: the eight colour sets of boards, read once from the level files
// embedded in the binary, and the lookup the menus and the game screen use.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/levels/limits.hpp"

namespace game {

struct PatternCell {  // one cell of a board pattern
  enum class Kind : std::uint8_t { hole, color, generated };  // hole, colour text, generated colour (the number 0)
  Kind kind = Kind::hole;
  std::string color;  // "#rrggbb" when kind == color
  bool present() const { return kind != Kind::hole; }
};

using Pattern = std::array<PatternCell, 64>;  // row by row from the top-left: index = row*8 + column

struct LevelRecord {
  std::string name;
  int seconds = 0;
  bool random_colors = false;
  Pattern pattern;
};

struct LevelTable {
  std::string family;
  std::map<std::string, LevelRecord, std::less<>> data;  // level key -> record
  const LevelRecord* find(std::string_view level_key) const;  // nullptr when missing
};

struct Catalogue {
  LevelTable level_rainbow, level_red, level_orange, level_yellow, level_green, level_blue, level_purple, level_pink;
  const LevelTable* table(std::string_view family) const;  // nullptr for other keys
};

inline constexpr std::array<std::string_view, kSetCount> kFamilies{"rainbow", "red",  "orange", "yellow",
                                                                  "green",   "blue", "purple", "pink"};

std::string level_key(std::string_view family, int number);          // "level_red_7", no leading zeros
const Catalogue& catalogue();                                       // parsed once from the embedded files
const LevelRecord* find_level(std::string_view family, int number);  // nullptr when there is no record

struct ParseResult {
  LevelTable table;
  std::vector<std::string> errors;  // errors name file line and level
};
ParseResult parse_level_file(std::string_view text);

// {"red": {"level_red_1": {"nombre":..,"tiempo":0,"colorAleatorio":false,"huecos":[null,"#aabbcc",0,...64]}, ...}, ...}
std::string dump_catalogue_json();

}  // namespace game
