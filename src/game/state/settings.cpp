#include "game/state/settings.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <nlohmann/json.hpp>

#include "engine/app.hpp"
#include "engine/core/text_checks.hpp"
#include "engine/io/atomic_file.hpp"
#include "game/state_keys.hpp"
#include "game/ui/names.hpp"

namespace game {

namespace {
// Far more than the file ever holds; anything larger is not ours.
constexpr std::size_t kMaxBytes = 4096;
constexpr std::size_t kMaxTagBytes = 35;
}  // namespace

std::string settings_to_text(const SettingValues& v) {
  nlohmann::json j{{kNumbersKey, v.numbers}};
  if (!v.language.empty()) j[kLanguageKey] = v.language;
  return j.dump() + "\n";
}

SettingValues settings_from_text(std::string_view text) {
  SettingValues v;
  nlohmann::json j = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) return v;
  auto it = j.find(kNumbersKey);
  if (it == j.end() || !it->is_boolean()) return v;
  v.numbers = it->get<bool>();
  // A language tag is short; anything else there is no choice of ours.
  auto lang = j.find(kLanguageKey);
  if (lang != j.end() && lang->is_string() && lang->get_ref<const std::string&>().size() <= kMaxTagBytes)
    v.language = lang->get<std::string>();
  return v;
}

Settings::Settings(std::filesystem::path file) : engine::Element(names::kSettings), file_(std::move(file)) {
  if (auto text = engine::io::read_file(file_, kMaxBytes)) values_ = settings_from_text(*text);
}

bool Settings::set_numbers(bool on) {
  if (values_.numbers == on) return true;
  values_.numbers = on;
  return save();
}

bool Settings::set_language(std::string_view tag) {
  if (values_.language == tag) return true;
  values_.language = std::string(tag);
  return save();
}

bool Settings::save() {
  ++writes_;
  std::error_code ec;
  if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
  errno = 0;
  if (engine::io::write_file_atomic(file_, settings_to_text(values_))) return true;
  // Said, so that a setting gone at the next start is no mystery; the next change writes
  // the whole file again.
  const int error = errno;
  const std::string line = "could not save the settings to '" + file_.string() + "': " + (error != 0 ? std::strerror(error) : "cause unknown") +
                           "; the change holds for this run and is saved again at the next change";
  std::fprintf(stderr, "velmo-pilvex: %s\n", engine::printable(line).c_str());
  return false;
}

void Settings::describe(nlohmann::json& out) const { out[keys::kNumbers] = values_.numbers; }

Settings* settings(engine::App& app) { return app.global_as<Settings>(names::kSettings); }

}  // namespace game
