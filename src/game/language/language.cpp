/*
 * Picks one translation from the built-in table and looks texts up in it. The Translator's
 * constructor settles the language, choose replaces it later, and each tr call asks the app for
 * the Translator again, so a string fetched before a change keeps its old language until it is
 * fetched anew.
 */
#include "game/language/language.hpp"

#include <nlohmann/json.hpp>

// Made by the build from po/ (tools/translations).
std::span<const engine::Translation> velmo_translations();

namespace game {

namespace {
constexpr const char* kTranslatorName = "translator";
}

std::span<const engine::Translation> languages() { return velmo_translations(); }

const engine::Translation* find_language(std::string_view tag) { return engine::match_language(languages(), tag); }

// Relies on the table being non-empty with English first.
const engine::Translation& english() { return languages().front(); }

std::string tr(engine::App& app, std::string_view english_text) { return tr(app, {}, english_text); }

std::string tr(engine::App& app, std::string_view context, std::string_view english_text) {
  // With no Translator registered, the English text comes back unchanged.
  const Translator* t = translator(app);
  return std::string(t ? t->language().get(context, english_text) : english_text);
}

std::string colour_set_name(engine::App& app, std::string_view key) { return tr(app, kSetContext, key); }

std::string picture_name(engine::App& app, std::string_view name) { return tr(app, kPictureContext, name); }

// Starting from English keeps language_ non-null, and from_ stays fallback when no source matches.
Translator::Translator(std::string_view forced, std::string_view chosen, const std::vector<std::string>& system)
    : engine::Element(kTranslatorName), language_(&english()), from_(From::fallback) {
  if (const engine::Translation* t = forced.empty() ? nullptr : find_language(forced)) {
    language_ = t;
    from_ = From::command_line;
  } else if (const engine::Translation* c = chosen.empty() ? nullptr : find_language(chosen)) {
    language_ = c;
    from_ = From::settings;
  } else if (const engine::Translation* s = engine::first_match(languages(), system)) {
    language_ = s;
    from_ = From::system;
  }
}

void Translator::choose(const engine::Translation& language) {
  // Only the address is kept, so the translation must outlive this object; the settings are not
  // written here.
  language_ = &language;
  from_ = From::settings;
}

void Translator::describe(nlohmann::json& out) const {
  const char* from = from_ == From::command_line ? "command line"
                     : from_ == From::settings   ? "settings"
                     : from_ == From::system     ? "system"
                                                 : "default";
  // Sets just this key, leaving the rest of the state intact.
  out["language"] = {{"code", language_->code}, {"name", language_->name}, {"from", from}};
}

Translator* translator(engine::App& app) { return app.global_as<Translator>(kTranslatorName); }

}  // namespace game
