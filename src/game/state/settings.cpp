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
  if (v.numbers_offer) j[kNumbersOfferKey] = *v.numbers_offer;
  if (v.power_up_tip) j[kPowerUpTipKey] = true;
  if (!v.sets_celebrated.empty()) j[kSetsCelebratedKey] = v.sets_celebrated;
  return j.dump() + "\n";
}

SettingValues settings_from_text(std::string_view text) {
  SettingValues v;
  nlohmann::json j = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) return v;
  auto boolean = [&j](const char* key) -> std::optional<bool> {
    auto it = j.find(key);
    if (it == j.end() || !it->is_boolean()) return std::nullopt;
    return it->get<bool>();
  };
  const std::optional<bool> numbers = boolean(kNumbersKey);
  v.numbers = numbers.value_or(false);
  // The language only from a file that is ours (its numbers key true or false): what the
  // game speaks is never taken from a foreign file. A language tag is short; anything
  // else there is no choice of ours.
  auto lang = j.find(kLanguageKey);
  if (numbers && lang != j.end() && lang->is_string() && lang->get_ref<const std::string&>().size() <= kMaxTagBytes)
    v.language = lang->get<std::string>();
  // The once-only notes each on its own: one of the wrong kind gives that note's default.
  v.numbers_offer = boolean(kNumbersOfferKey);
  v.power_up_tip = boolean(kPowerUpTipKey).value_or(false);
  if (auto it = j.find(kSetsCelebratedKey); it != j.end() && it->is_array())
    for (const nlohmann::json& key : *it)
      if (key.is_string()) v.sets_celebrated.insert(key.get<std::string>());
  return v;
}

void keep_notes(SettingValues& into, const SettingValues& other) {
  if (!into.numbers_offer) into.numbers_offer = other.numbers_offer;
  into.power_up_tip = into.power_up_tip || other.power_up_tip;
  into.sets_celebrated.insert(other.sets_celebrated.begin(), other.sets_celebrated.end());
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

bool Settings::answer_numbers_offer(bool take) {
  if (values_.numbers_offer == take && (!take || values_.numbers)) return true;
  values_.numbers_offer = take;
  if (take) values_.numbers = true;
  return save();
}

bool Settings::mark_power_up_tip_shown() {
  if (values_.power_up_tip) return true;
  values_.power_up_tip = true;
  return save();
}

bool Settings::mark_set_celebrated(std::string_view family) {
  if (celebrated(family)) return true;
  values_.sets_celebrated.insert(std::string(family));
  return save();
}

bool Settings::save() {
  ++writes_;
  // Another copy of the game on the same folder may have noted something since: kept.
  if (auto text = engine::io::read_file(file_, kMaxBytes)) keep_notes(values_, settings_from_text(*text));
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

void Settings::describe(nlohmann::json& out) const {
  out[keys::kNumbers] = values_.numbers;
  out["settings"] = {{kNumbersOfferKey, values_.numbers_offer ? nlohmann::json(*values_.numbers_offer) : nlohmann::json(nullptr)},
                     {kPowerUpTipKey, values_.power_up_tip},
                     {kSetsCelebratedKey, values_.sets_celebrated}};
}

Settings* settings(engine::App& app) { return app.global_as<Settings>(names::kSettings); }

}  // namespace game
