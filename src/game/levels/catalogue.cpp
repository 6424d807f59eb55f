/*
 * Serves level records from a catalogue that is loaded on the first request and then kept. A
 * lookup goes from the set name to its table and from a key such as level_red_7 to the record, and
 * gives null when either step fails. The JSON dump walks the same tables in set and level order,
 * so it can trigger the load too.
 */
#include "game/levels/catalogue.hpp"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/core/resources.hpp"
#include "game/assets.hpp"
#include "game/levels/catalogue_load.hpp"
#include "game/levels/limits.hpp"

namespace game {

const LevelRecord* LevelTable::find(std::string_view key) const {
  auto it = data.find(key);
  return it == data.end() ? nullptr : &it->second;
}

const LevelTable* Catalogue::table(std::string_view family) const {
  if (family == "rainbow") return &level_rainbow;
  if (family == "red") return &level_red;
  if (family == "orange") return &level_orange;
  if (family == "yellow") return &level_yellow;
  if (family == "green") return &level_green;
  if (family == "blue") return &level_blue;
  if (family == "purple") return &level_purple;
  if (family == "pink") return &level_pink;
  return nullptr;
}

// Reuses the const lookup so the list of set names exists once. Casting const away is allowed
// because the caller passed a non-const catalogue; an unknown family still gives null.
LevelTable* mutable_table(Catalogue& cat, std::string_view family) {
  return const_cast<LevelTable*>(static_cast<const Catalogue&>(cat).table(family));
}

std::string level_key(std::string_view family, int number) {
  return "level_" + std::string(family) + "_" + std::to_string(number);
}

namespace {
// The static local is initialised once, even when several threads make the first call, so the
// references handed out by catalogue() and catalogue_errors() stay valid until static destruction.
const LoadedCatalogue& embedded() {
  // Bad content must never take the game down: report it once, play what parsed.
  static const LoadedCatalogue loaded = [] {
    ensure_assets();
    LoadedCatalogue l = load_catalogue(
        [](std::string_view family) -> std::optional<std::string> {
          auto text = engine::resources::text("data/levels/" + std::string(family) + ".txt");
          if (!text) return std::nullopt;
          return std::string(*text);
        },
        "data/levels");
    for (const std::string& e : l.errors) std::fprintf(stderr, "levels: %s\n", e.c_str());
    return l;
  }();
  return loaded;
}
}  // namespace

const Catalogue& catalogue() { return embedded().catalogue; }
const std::vector<std::string>& catalogue_errors() { return embedded().errors; }

const LevelRecord* find_level(std::string_view family, int number) {
  const LevelTable* t = catalogue().table(family);
  return t ? t->find(level_key(family, number)) : nullptr;
}

// The dump's keys for a record's fields, spelled as the tools and tests that read the dump know them.
constexpr const char* kNameKey = "nombre";
constexpr const char* kSecondsKey = "tiempo";
constexpr const char* kRandomColorsKey = "colorAleatorio";
constexpr const char* kPatternKey = "huecos";

std::string dump_catalogue_json() {
  nlohmann::ordered_json all = nlohmann::ordered_json::object();
  for (std::string_view family : kFamilies) {
    // No null test is needed because table() has a branch for each name in kFamilies; a new family
    // must be added to both.
    const LevelTable* t = catalogue().table(family);
    nlohmann::ordered_json levels = nlohmann::ordered_json::object();
    // In level order, so the dump reads like the files.
    for (int n = 1; n <= kLevelsPerSet; ++n) {
      std::string key = level_key(family, n);
      const LevelRecord* r = t->find(key);
      // A level without a record gets no key, rather than a null value.
      if (!r) continue;
      nlohmann::ordered_json pattern = nlohmann::ordered_json::array();
      for (const PatternCell& h : r->pattern) {
        // The three kinds stay distinct in JSON: a hole is null, a colour is its text, a generated
        // square is the number 0.
        switch (h.kind) {
          case PatternCell::Kind::hole: pattern.push_back(nullptr); break;
          case PatternCell::Kind::color: pattern.push_back(h.color); break;
          case PatternCell::Kind::generated: pattern.push_back(0); break;
        }
      }
      levels[key] = {{kNameKey, r->name}, {kSecondsKey, r->seconds}, {kRandomColorsKey, r->random_colors},
                     {kPatternKey, std::move(pattern)}};
    }
    all[std::string(family)] = std::move(levels);
  }
  return all.dump();
}

}  // namespace game
