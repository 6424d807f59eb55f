// The texts of a program in another language: one table a language, made at build time
// from the translators' files, looked up by the English text (and its context where one
// English text has two meanings); and which of them serves a player, from the languages
// the player's system asks for.
#pragma once
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

struct Message {
  std::string_view context;  // empty for none
  std::string_view id;       // the English text
  std::string_view text;     // in the language
};

struct Translation {
  std::string_view code;  // a language tag: "de", "pt-BR"
  std::string_view name;  // the language's name for itself: "Deutsch"
  // Ordered by context, then by id, byte by byte (as the build writes them).
  std::span<const Message> messages;

  // The text in this language, or the English one where the table has none.
  std::string_view get(std::string_view context, std::string_view id) const;
  bool has(std::string_view context, std::string_view id) const;
};

// A language tag as systems write it ("pt_BR.UTF-8", "de-AT", "sr_RS@latin") the one way:
// lower case, parts joined by '-', without the encoding and the modifier. Empty for the
// "C" and "POSIX" locales and for text that is no tag.
std::string normal_tag(std::string_view tag);

// The language of `languages` that serves a player who asks for `wanted`: the same tag,
// else the same language in another country ("pt-PT" gets "pt-BR", "de-AT" "de"); none
// when there is none.
const Translation* match_language(std::span<const Translation> languages, std::string_view wanted);
// The first of the player's languages, in the player's order, that one of `languages` serves.
const Translation* first_match(std::span<const Translation> languages, std::span<const std::string> wanted);

// The language the system's locale asks for, as C programs read it for their messages:
// LC_ALL, else LC_MESSAGES, else LANG (the first that is set and not empty); nothing when
// none is. `getenv` reads one variable (nullptr when it is not set).
std::vector<std::string> languages_from_environment(const std::function<const char*(const char*)>& getenv);

// `text` with each "{name}" of `values` replaced by its value; other braces stay.
std::string fill(std::string_view text, std::initializer_list<std::pair<std::string_view, std::string_view>> values);

}  // namespace engine
