/*
 * Picks the translation that serves a player and looks texts up in it. The wanted languages, such
 * as those from languages_from_environment(), go through first_match() to match_language(), which
 * compares tags in the form normal_tag() gives them. A Translation then answers get() and has() by
 * binary search, and fill() puts values into a text's placeholders.
 */
#include "engine/core/translation.hpp"

#include <algorithm>
#include <cctype>

namespace engine {

namespace {

// The messages must be sorted by context, then id, or the search misses entries that exist.
// lower_bound() stops at the first entry not below the key, which may be a different one, so both
// fields are compared again afterwards.
const Message* find(std::span<const Message> messages, std::string_view context, std::string_view id) {
  auto before = [](const Message& m, std::pair<std::string_view, std::string_view> key) {
    return m.context != key.first ? m.context < key.first : m.id < key.second;
  };
  auto it = std::lower_bound(messages.begin(), messages.end(), std::pair{context, id}, before);
  if (it == messages.end() || it->context != context || it->id != id) return nullptr;
  return &*it;
}

// Without a '-' find() gives npos, and substr() then takes the whole tag.
std::string_view primary(std::string_view tag) { return tag.substr(0, tag.find('-')); }

}  // namespace

std::string_view Translation::get(std::string_view context, std::string_view id) const {
  const Message* m = find(messages, context, id);
  return m ? m->text : id;
}

bool Translation::has(std::string_view context, std::string_view id) const { return find(messages, context, id) != nullptr; }

std::string normal_tag(std::string_view tag) {
  // "ll_CC.encoding@modifier": the encoding and the modifier say nothing of the language.
  tag = tag.substr(0, std::min(tag.find('.'), tag.find('@')));
  if (tag == "C" || tag == "POSIX") return {};
  std::string out;
  // True at the start and after each separator, so "_de", "de__AT" and "de-" are all refused for
  // an empty part.
  bool part_start = true;
  for (char c : tag) {
    if (c == '_' || c == '-') {
      if (part_start) return {};  // an empty part
      out += '-';
      part_start = true;
      continue;
    }
    if (!std::isalnum(static_cast<unsigned char>(c))) return {};
    out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    part_start = false;
  }
  if (part_start) return {};
  // A language is two or three letters (ISO 639); "i-", "x-" and longer first parts are no
  // language a player speaks here.
  const std::string_view lang = primary(out);
  if (lang.size() < 2 || lang.size() > 3 || !std::all_of(lang.begin(), lang.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
    return {};
  return out;
}

const Translation* match_language(std::span<const Translation> languages, std::string_view wanted) {
  const std::string tag = normal_tag(wanted);
  if (tag.empty()) return nullptr;
  // The exact pass covers the whole list before the looser one starts: with "pt-BR" listed before
  // "pt-PT", a player asking for "pt-PT" still gets "pt-PT".
  for (const Translation& t : languages)
    if (normal_tag(t.code) == tag) return &t;
  // Among several relatives the first in the list wins, so its order matters. The views from
  // primary() point into temporary strings that live just until the comparison ends.
  for (const Translation& t : languages)
    if (primary(normal_tag(t.code)) == primary(tag)) return &t;
  return nullptr;
}

const Translation* first_match(std::span<const Translation> languages, std::span<const std::string> wanted) {
  // A loose match for an earlier wish beats an exact match for a later one.
  for (const std::string& w : wanted)
    if (const Translation* t = match_language(languages, w)) return t;
  return nullptr;
}

std::vector<std::string> languages_from_environment(const std::function<const char*(const char*)>& getenv) {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* v = getenv(name); v && *v) return {v};
  return {};
}

std::string fill(std::string_view text, std::initializer_list<std::pair<std::string_view, std::string_view>> values) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '{') {
      const std::size_t close = text.find('}', i);
      if (close != std::string_view::npos) {
        const std::string_view name = text.substr(i + 1, close - i - 1);
        auto v = std::find_if(values.begin(), values.end(), [&](const auto& p) { return p.first == name; });
        if (v != values.end()) {
          // The value goes straight to the output and is not scanned again, so braces inside it
          // stay as they are.
          out += v->second;
          i = close + 1;
          continue;
        }
      }
    }
    // An unmatched '{' is copied alone and the scan goes on right behind it: "{{n}" with n = 5
    // gives "{5".
    out += text[i++];
  }
  return out;
}

}  // namespace engine
