// The player's language: every text the game shows, in the language the player chose on
// the main menu, or else the one the system asks for, or else English. The texts are the
// English ones in the code, marked with `tr` (or `tr_later`); the build gathers every
// marked text, the colour sets' names and the pictures' names into the translators'
// template and holds each file of po/ to it (see tools/translations). What the scripting
// interface reads, the files on disk and the level keys stay English.
#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/app.hpp"
#include "engine/core/element.hpp"
#include "engine/core/translation.hpp"

namespace game {

// The contexts of the texts that come from the level files.
inline constexpr const char* kSetContext = "colour set";
inline constexpr const char* kPictureContext = "picture";

// Every language the game speaks, English first, then by code.
std::span<const engine::Translation> languages();
// The language for a tag or locale name ("de", "pt_BR.UTF-8"), as match_language finds it.
const engine::Translation* find_language(std::string_view tag);
const engine::Translation& english();

// A text marked for the translators that is looked up later, where it is shown.
constexpr const char* tr_later(const char* english) { return english; }
constexpr const char* tr_later(const char*, const char* english) { return english; }

// TRANSLATORS: the name of your language in your language ("Deutsch", "Français"), in the list of languages.
inline constexpr const char* kLanguageName = tr_later("language name", "English");

// The text in the player's language (the English one where that has none).
std::string tr(engine::App& app, std::string_view english);
std::string tr(engine::App& app, std::string_view context, std::string_view english);
// A colour set's name ("red", "rainbow") and a picture's name, as the player reads them.
std::string colour_set_name(engine::App& app, std::string_view key);
std::string picture_name(engine::App& app, std::string_view name);

// `translator`, the process-wide object that knows which language the game speaks.
class Translator : public engine::Element {
 public:
  enum class From { command_line, settings, system, fallback };

  // `forced`: --language; `chosen`: the player's choice kept in the settings; `system`:
  // the system's languages, most wanted first. The first that the game speaks wins;
  // a tag it does not speak counts as none.
  Translator(std::string_view forced, std::string_view chosen, const std::vector<std::string>& system);

  const engine::Translation& language() const { return *language_; }
  From from() const { return from_; }
  // The player's choice on the main menu: spoken from now on.
  void choose(const engine::Translation& language);

  void describe(nlohmann::json& out) const;  // for the state (see game::add_describers)

 private:
  const engine::Translation* language_;
  From from_;
};

Translator* translator(engine::App& app);

}  // namespace game
