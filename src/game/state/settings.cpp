#include "game/state/settings.hpp"

#include <nlohmann/json.hpp>

#include "engine/app.hpp"
#include "engine/io/atomic_file.hpp"
#include "game/state_keys.hpp"
#include "game/ui/names.hpp"

namespace game {

namespace {
// Far more than the file ever holds; anything larger is not ours.
constexpr std::size_t kMaxBytes = 4096;
}  // namespace

std::string settings_to_text(const SettingValues& v) {
  nlohmann::json j{{kNumbersKey, v.numbers}};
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
  v.numbers = boolean(kNumbersKey).value_or(false);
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
  return engine::io::write_file_atomic(file_, settings_to_text(values_));
}

void Settings::describe(nlohmann::json& out) const {
  out[keys::kNumbers] = values_.numbers;
  out["settings"] = {{kNumbersOfferKey, values_.numbers_offer ? nlohmann::json(*values_.numbers_offer) : nlohmann::json(nullptr)},
                     {kPowerUpTipKey, values_.power_up_tip},
                     {kSetsCelebratedKey, values_.sets_celebrated}};
}

Settings* settings(engine::App& app) { return app.global_as<Settings>(names::kSettings); }

}  // namespace game
