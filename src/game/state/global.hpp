// `global`: the process-wide game state the screens share — the player's choice of
// colour set and level, the counters of the running game, the mute flag, and the stars
// table of best ratings, kept across runs in the progress file.
#pragma once
#include <array>
#include <filesystem>
#include <string>

#include "engine/core/element.hpp"

namespace engine {
class App;
}

namespace game {

// Row r of the stars table belongs to the colour set whose `level` is r; entries 0..24
// are levels 1..25, entry 25 the set rating (the lowest of the 25).
using TablaEstrellas = std::array<std::array<int, 26>, 8>;

struct NivelSelect {
  std::string color;  // "color": the chosen colour set key
  int nivel = 0;      // "nivel": the set's stars row
  int subnivel = 0;   // "subnivel": the chosen level number, from 1
};

// The progress file's password is a build setting (default "71kov").
std::string default_save_pass();

class Global : public engine::Element {
 public:
  Global(std::filesystem::path save_file_path, std::string save_pass);

  bool mute = false;
  int movimientos = 0;
  int puntuacion = 0;
  int piezas_totales = 0;
  TablaEstrellas estrellas{};
  NivelSelect nivel_select;
  std::filesystem::path save_file_path;
  std::string save_pass;

  // Reads the progress file into `estrellas`; called once at creation.
  void load_game();
  // A better rating n (0..3) for the selected level: stored, set rating recomputed, file written.
  void save_game(int n);
  void recarcular_estrella_nivel();
  // Writes the whole table; false when the file could not be written (the table stays in memory).
  bool save();
  int saves_written() const { return saves_; }

  void describe(nlohmann::json& out) const override;

 private:
  int saves_ = 0;
};

// The progress file's one line: the JSON of the table without spaces.
std::string estrellas_to_line(const TablaEstrellas& t);
// The table that a decrypted progress file's text gives (see load_game for the rules).
TablaEstrellas estrellas_from_text(std::string_view text);

Global* global(engine::App& app);

}  // namespace game
