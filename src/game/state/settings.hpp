// `Settings` (element `ajustes`): what the player sets that the progress file does not hold: the numbers
// assist and the language chosen on the main menu. Kept in a small JSON file of its own
// beside the progress file, replaced whole and atomically at every change; a missing,
// damaged or foreign file gives the defaults and is replaced at the next change. The
// progress file is never touched from here.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/element.hpp"

namespace engine {
class App;
}

namespace game {

inline constexpr const char* kSettingsFile = "velmo_pilvex.settings";
// The file's key of the numbers assist.
inline constexpr const char* kNumbersKey = "numeros";
// The file's key of the language chosen (a language tag, "de"); without it the game
// speaks the system's language.
inline constexpr const char* kLanguageKey = "language";

struct SettingValues {
  bool numbers = false;  // every colour of the board carries its number
  std::string language;  // a language tag; empty while the player has chosen none
};

// The file's text for these values, and the values a file's text gives (the defaults
// for anything that is not our settings object).
std::string settings_to_text(const SettingValues& v);
SettingValues settings_from_text(std::string_view text);

class Settings : public engine::Element {
 public:
  explicit Settings(std::filesystem::path file);

  bool numbers() const { return values_.numbers; }
  // Writes the file when the value changes; false when that write failed (the value
  // still holds for this run, one line on stderr says why, and the next change writes again).
  bool set_numbers(bool on);
  const std::string& language() const { return values_.language; }
  bool set_language(std::string_view tag);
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
