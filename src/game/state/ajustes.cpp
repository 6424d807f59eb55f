/*
 * Keeps the setting `numeros` in a small JSON file: the constructor reads it, and `set_numeros`
 * writes each change at once.
 */
#include "game/state/ajustes.hpp"

#include <nlohmann/json.hpp>

#include "engine/app.hpp"
#include "engine/io/atomic_file.hpp"

namespace game {

namespace {
// Far more than the file ever holds; anything larger is not ours.
constexpr std::size_t kMaxBytes = 4096;
}  // namespace

std::string ajustes_to_text(const ValoresAjustes& v) { return nlohmann::json{{"numeros", v.numeros}}.dump() + "\n"; }

// Text that is no JSON object, or whose `numeros` is absent or not a boolean, gives the default
// values.
ValoresAjustes ajustes_from_text(std::string_view text) {
  ValoresAjustes v;
  // The last argument turns exceptions off: bad text comes back as a discarded value, tested
  // below.
  nlohmann::json j = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) return v;
  auto it = j.find("numeros");
  if (it == j.end() || !it->is_boolean()) return v;
  v.numeros = it->get<bool>();
  return v;
}

Ajustes::Ajustes(std::filesystem::path file) : engine::Element("ajustes"), file_(std::move(file)) {
  if (auto text = engine::io::read_file(file_, kMaxBytes)) valores_ = ajustes_from_text(*text);
}

bool Ajustes::set_numeros(bool on) {
  // An unchanged value counts as success without touching the file.
  if (valores_.numeros == on) return true;
  valores_.numeros = on;
  return save();
}

bool Ajustes::save() {
  // Counts attempts, failed ones included.
  ++writes_;
  std::error_code ec;
  // The error is not looked at here: without the folder, the write below fails and its result
  // tells the caller.
  if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
  return engine::io::write_file_atomic(file_, ajustes_to_text(valores_));
}

void Ajustes::describe(nlohmann::json& out) const { out["numeros"] = valores_.numeros; }

Ajustes* ajustes(engine::App& app) { return app.global_as<Ajustes>("ajustes"); }

}  // namespace game
