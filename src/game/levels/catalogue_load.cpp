/*
 * Builds the catalogue set by set: load_catalogue asks its reader for each family's text, hands it
 * to parse_level_text and moves the records into that family's table when the file's set line
 * agrees. load_catalogue_dir does the same with a reader that opens files in a folder, then looks
 * through the folder for stray .txt files. Problems collect in `errors` while the loop goes on
 * with the next family.
 */
#include "game/levels/catalogue_load.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>

namespace game {

LoadedCatalogue load_catalogue(const LevelFileReader& read, std::string_view where) {
  LoadedCatalogue out;
  for (std::string_view family : kFamilies) {
    std::string file = std::string(where) + "/" + std::string(family) + ".txt";
    LevelTable* table = mutable_table(out.catalogue, family);
    // Named before the file is read, so a set whose file is missing or refused still has a table,
    // empty but with its family.
    table->family = std::string(family);
    std::optional<std::string> text = read(family);
    if (!text) {
      out.errors.push_back(file + ": missing, the " + std::string(family) + " set has no levels");
      continue;
    }
    ParseResult parsed = parse_level_text(*text, file);
    out.errors.insert(out.errors.end(), parsed.errors.begin(), parsed.errors.end());
    if (parsed.table.family != family) {
      // Its records are keyed by the wrong set, so none of them can be found.
      if (!parsed.table.family.empty())
        out.errors.push_back(file + ": says 'set " + parsed.table.family + "', it must say 'set " +
                             std::string(family) + "'");
      continue;
    }
    table->data = std::move(parsed.table.data);
  }
  return out;
}

LoadedCatalogue load_catalogue_dir(const std::filesystem::path& dir) {
  LoadedCatalogue out = load_catalogue(
      [&](std::string_view family) -> std::optional<std::string> {
        // Binary keeps a CR at a line's end, which the parser reports; text mode on Windows would
        // drop it.
        std::ifstream in(dir / (std::string(family) + ".txt"), std::ios::binary);
        if (!in) return std::nullopt;
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      },
      dir.string());
  std::error_code ec;
  std::set<std::string> strays;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    if (entry.path().extension() != ".txt") continue;
    std::string stem = entry.path().stem().string();
    if (std::find(kFamilies.begin(), kFamilies.end(), stem) == kFamilies.end()) strays.insert(entry.path().filename().string());
  }
  if (ec) out.errors.push_back(dir.string() + ": cannot list the folder: " + ec.message());
  for (const std::string& s : strays)
    out.errors.push_back(dir.string() + "/" + s + ": not a set's file, the game never reads it");
  return out;
}

}  // namespace game
