#include "game/state/global.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/app.hpp"
#include "engine/io/encrypted_file.hpp"

#ifndef VELMO_SAVE_PASS
#define VELMO_SAVE_PASS "71kov"
#endif

namespace game {

std::string default_save_pass() { return VELMO_SAVE_PASS; }

Global::Global(std::filesystem::path path, std::string pass)
    : engine::Element("global"), save_file_path(std::move(path)), save_pass(std::move(pass)) {
  load_game();
}

namespace {

// The values a progress line may hold and still count as "nothing there".
bool is_empty_value(const nlohmann::json& v) {
  if (v.is_null()) return true;
  if (v.is_boolean()) return !v.get<bool>();
  if (v.is_number()) return v.get<double>() == 0.0;
  if (v.is_string()) return v.get_ref<const std::string&>().empty();
  if (v.is_array() || v.is_object()) return v.empty();
  return false;
}

// Exactly 8 rows of 26 whole ratings 0..3 (3.0 reads as 3); anything else is refused.
bool to_table(const nlohmann::json& v, TablaEstrellas& out) {
  if (!v.is_array() || v.size() != 8) return false;
  for (std::size_t r = 0; r < 8; ++r) {
    const auto& row = v[r];
    if (!row.is_array() || row.size() != 26) return false;
    for (std::size_t e = 0; e < 26; ++e) {
      if (!row[e].is_number()) return false;
      double d = row[e].get<double>();
      if (!(d >= 0 && d <= 3) || d != std::floor(d)) return false;
      out[r][e] = static_cast<int>(d);
    }
  }
  return true;
}

}  // namespace

std::string estrellas_to_line(const TablaEstrellas& t) {
  nlohmann::json j = nlohmann::json::array();
  for (const auto& row : t) j.push_back(row);
  return j.dump();
}

TablaEstrellas estrellas_from_text(std::string_view text) {
  // Every line is read as JSON; lines that are not JSON or hold an empty value are
  // skipped, and the last other value wins. A winner that is not a proper stars table
  // gives the all-zero table: the file is left as it is until the next rise replaces it.
  nlohmann::json last;
  bool have = false;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    nlohmann::json v = nlohmann::json::parse(line.begin(), line.end(), nullptr, false);
    if (!v.is_discarded() && !is_empty_value(v)) {
      last = std::move(v);
      have = true;
    }
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  TablaEstrellas t{};
  if (have && !to_table(last, t)) t = TablaEstrellas{};
  return t;
}

void Global::load_game() {
  estrellas = TablaEstrellas{};
  engine::io::ReadResult r = engine::io::read_encrypted(save_file_path, save_pass);
  if (r.status != engine::io::ReadStatus::ok) return;  // no file, or one we cannot trust: start from zero
  estrellas = estrellas_from_text(r.text);
}

void Global::save_game(int n) {
  int r = nivel_select.nivel, e = nivel_select.subnivel - 1;
  // The selection screens always set a proper selection; a bad one stores nothing.
  if (r < 0 || r >= 8 || e < 0 || e >= 25) return;
  if (estrellas[r][e] < n) {
    estrellas[r][e] = std::min(n, 3);
    recarcular_estrella_nivel();
    save();
  }
}

void Global::recarcular_estrella_nivel() {
  int r = nivel_select.nivel;
  if (r < 0 || r >= 8) return;
  estrellas[r][25] = *std::min_element(estrellas[r].begin(), estrellas[r].begin() + 25);
}

bool Global::save() {
  ++saves_;
  std::error_code ec;
  if (save_file_path.has_parent_path()) std::filesystem::create_directories(save_file_path.parent_path(), ec);
  return engine::io::write_encrypted(save_file_path, save_pass, estrellas_to_line(estrellas) + "\n");
}

void Global::describe(nlohmann::json& out) const {
  nlohmann::json g;
  g["mute"] = mute;
  g["movimientos"] = movimientos;
  g["puntuacion"] = puntuacion;
  g["piezas_totales"] = piezas_totales;
  g["nivel_select"] = {{"color", nivel_select.color}, {"nivel", nivel_select.nivel}, {"subnivel", nivel_select.subnivel}};
  nlohmann::json rows = nlohmann::json::array();
  for (const auto& row : estrellas) rows.push_back(row);
  g["estrellas"] = rows;
  g["saves"] = saves_;
  out["global"] = g;
}

Global* global(engine::App& app) { return app.global_as<Global>("global"); }

}  // namespace game
