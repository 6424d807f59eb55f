// Building a catalogue from the eight level files, wherever they come from: the files
// embedded in the game, or a folder on disk for the build-time check and the sheet tool.
#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/levels/catalogue.hpp"

namespace game {

struct LoadedCatalogue {
  Catalogue catalogue;
  std::vector<std::string> errors;  // a missing or damaged file never stops the load
};

// Reads one set's file: the text of "<family>.txt", or nothing when there is no such file.
using LevelFileReader = std::function<std::optional<std::string>(std::string_view family)>;

// `where` is the folder named in messages, such as "data/levels".
LoadedCatalogue load_catalogue(const LevelFileReader& read, std::string_view where);
// The files of a folder; a *.txt there that is no set's file is reported too.
LoadedCatalogue load_catalogue_dir(const std::filesystem::path& dir);

// What went wrong loading the embedded catalogue (empty on good content).
const std::vector<std::string>& catalogue_errors();

// parse_level_file, with messages naming `file_label` ("data/levels/red.txt") instead of
// the name taken from the file's own set line.
ParseResult parse_level_text(std::string_view text, std::string_view file_label);

// The table of a set in a catalogue being filled; nullptr for other keys.
LevelTable* mutable_table(Catalogue& cat, std::string_view family);

}  // namespace game
