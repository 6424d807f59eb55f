// `Settings` (element `ajustes`): what the player sets that the progress file does not hold — the
// numbers assist, the language chosen on the main menu, and what the game has said once
// and keeps from saying again (the answer to the offer of the numbers, the power-up's
// tip, the sets whose finish was celebrated). Kept in a small JSON file of its own beside
// the progress file, replaced whole and atomically at every change; a missing, damaged or
// foreign file gives the defaults and is replaced at the next change, and a note of the
// wrong kind gives that note's default alone. The progress file is never touched from here.
#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/element.hpp"

namespace engine {
class App;
}

namespace game {

inline constexpr const char* kSettingsFile = "velmo_pilvex.settings";
// The file's keys: the numbers assist (always written), the language chosen (a language
// tag, "de"; without it the game speaks the system's language), and the once-only notes
// (each written once it is set).
inline constexpr const char* kNumbersKey = "numeros";
inline constexpr const char* kLanguageKey = "language";
inline constexpr const char* kNumbersOfferKey = "numbers_offer";
inline constexpr const char* kPowerUpTipKey = "power_up_tip";
inline constexpr const char* kSetsCelebratedKey = "sets_celebrated";

struct SettingValues {
  bool numbers = false;  // every colour of the board carries its number
  std::string language;  // a language tag; empty while the player has chosen none
  // The player's answer to the offer of the numbers on a board of close colours: taken,
  // declined, or not asked yet.
  std::optional<bool> numbers_offer;
  bool power_up_tip = false;  // the power-up token's tip has been shown
  std::set<std::string, std::less<>> sets_celebrated;  // family keys of the sets whose finish was celebrated
  bool operator==(const SettingValues&) const = default;
};

// What a second copy of the game wrote since is kept too: an answer, a tip shown or a
// set celebrated stays so (the numbers assist and the language are this copy's own to set).
void keep_notes(SettingValues& into, const SettingValues& other);

// The file's text for these values, and the values a file's text gives (the defaults
// for anything that is not our settings object).
std::string settings_to_text(const SettingValues& v);
SettingValues settings_from_text(std::string_view text);

class Settings : public engine::Element {
 public:
  explicit Settings(std::filesystem::path file);

  bool numbers() const { return values_.numbers; }
  const SettingValues& values() const { return values_; }
  // Each writes the file when a value changes; false when that write failed (the value
  // still holds for this run, one line on stderr says why, and the next change writes again).
  bool set_numbers(bool on);
  const std::string& language() const { return values_.language; }
  bool set_language(std::string_view tag);
  // The answer to the offer of the numbers; taking it turns them on.
  bool answer_numbers_offer(bool take);
  bool mark_power_up_tip_shown();
  bool celebrated(std::string_view family) const { return values_.sets_celebrated.contains(family); }
  bool mark_set_celebrated(std::string_view family);
  const std::filesystem::path& file() const { return file_; }
  int writes() const { return writes_; }

  void describe(nlohmann::json& out) const;  // for the state (see game::add_describers)

 private:
  bool save();
  std::filesystem::path file_;
  SettingValues values_;
  int writes_ = 0;
};

Settings* settings(engine::App& app);

}  // namespace game
