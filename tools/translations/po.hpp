// The translators' files: reading and writing gettext PO files, the game's template of
// texts to translate (the texts marked in the code and in the web page's list, the colour
// sets' and the pictures' names from the level files), a translation held to that
// template, the C++ source the game is built with and the web page's table of its own
// texts. Standard C++ only: the build runs it on the building machine.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace translations {

// The context of the web page's own texts (web/texts.mjs): the loading line, the goodbye,
// the failure messages. The page shows them; the game's table leaves them out.
inline constexpr const char* kWebPageContext = "web page";

struct Entry {
  std::string context;  // empty for none
  std::string id;       // the English text
  std::string text;     // the translation; empty while untranslated
  bool fuzzy = false;   // marked as a guess to be looked at
  bool plural = false;  // has plural forms (the game has no counted texts)
  std::vector<std::string> comments;  // the "#." and "#:" lines, as they are
  int line = 0;
};

struct PoFile {
  std::string header;  // the msgstr of the entry with the empty msgid
  std::vector<Entry> entries;
  std::vector<std::string> errors;  // "FILE:LINE: what is wrong", in the file's order
};

// `label` names the file in the errors.
PoFile read_po(std::string_view text, std::string_view label);
PoFile read_po_file(const std::filesystem::path& file);

// A text as a PO string: quoted, with \\, \", \n and \t written as escapes.
std::string po_quote(std::string_view s);
// The entries as a PO file (with this header); `with_text` false leaves every msgstr empty.
std::string write_po(const std::vector<Entry>& entries, std::string_view header, bool with_text);

// The colour sets' names (context "colour set") and the levels' names (context "picture")
// of the level files in `dir`, each once, with the levels that show it.
std::vector<Entry> level_texts(const std::filesystem::path& dir, std::vector<std::string>& errors);
// The texts marked in the code (xgettext's output) and the levels' texts: the template.
std::vector<Entry> make_template(const PoFile& code, const std::vector<Entry>& levels);

// The "{name}" placeholders of a text, sorted.
std::vector<std::string> placeholders(std::string_view s);

struct Findings {
  std::vector<std::string> faults;  // a file that does not read, a text the game cannot show
  std::vector<std::string> gaps;    // texts of the game without a translation (English shows)
  std::vector<std::string> notes;   // worth a look, harmless to the game
};
// A translation held to the template: its file in order (UTF-8, every entry whole, each
// text once) and every text of the template there, translated and not fuzzy, with the
// English text's placeholders and line breaks.
Findings check(const std::vector<Entry>& tmpl, const PoFile& po, std::string_view label);
// The template's texts that `po` lacks or leaves untranslated (or marks fuzzy).
std::vector<Entry> missing(const std::vector<Entry>& tmpl, const PoFile& po);

// The language tag of a translation's file: "de.po" is "de", "pt_BR.po" "pt-BR".
std::string language_of(const std::filesystem::path& po_file);

struct Language {
  std::string code;
  const PoFile* po = nullptr;  // null for English
};
// The C++ source with one table a language (English first, with none): each the template's
// texts that the file translates, in the order the game looks them up.
// The web page's texts are left out: the page has a table of its own (page_table).
std::string compile(const std::vector<Entry>& tmpl, const std::vector<Language>& languages);

// The web page's table of one language, as JSON: {"English text": "its translation", ...},
// each of the template's texts of the web page's context that the file translates, in the
// template's order.
std::string page_table(const std::vector<Entry>& tmpl, const PoFile& po);

}  // namespace translations
