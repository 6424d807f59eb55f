#include "po.hpp"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <utility>

namespace translations {

namespace {

using Key = std::pair<std::string, std::string>;  // context, id

Key key_of(const Entry& e) { return {e.context, e.id}; }

std::string shown(const Entry& e) {
  std::string s = "\"" + e.id + "\"";
  if (!e.context.empty()) s += " (context \"" + e.context + "\")";
  return s;
}

bool valid_utf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto lead = static_cast<unsigned char>(s[i]);
    std::size_t n = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (std::size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    const auto second = static_cast<unsigned char>(n > 1 ? s[i + 1] : 0);
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) || (lead == 0xF0 && second < 0x90) ||
        (lead == 0xF4 && second > 0x8F))
      return false;
    i += n;
  }
  return true;
}

// One PO string: `"..."` with its escapes; false when it is not one.
bool unquote(std::string_view s, std::string& out, std::string& why) {
  if (s.size() < 2 || s.front() != '"' || s.back() != '"') {
    why = "a text must stand in double quotes";
    return false;
  }
  for (std::size_t i = 1; i + 1 < s.size(); ++i) {
    char c = s[i];
    if (c == '"') {
      why = "a double quote inside a text must be written \\\"";
      return false;
    }
    if (c != '\\') {
      out += c;
      continue;
    }
    if (i + 2 >= s.size()) {
      why = "a text ends in a lone backslash";
      return false;
    }
    switch (s[++i]) {
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case 'r': out += '\r'; break;
      case '"': out += '"'; break;
      case '\\': out += '\\'; break;
      default: why = std::string("unknown escape \\") + s[i]; return false;
    }
  }
  return true;
}

std::string trim_end(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return std::string(s);
}

class Reader {
 public:
  Reader(std::string_view label, PoFile& out) : label_(label), out_(out) {}

  void line(int no, const std::string& l) {
    no_ = no;
    if (l.empty()) return finish();
    if (l.rfind("#~", 0) == 0) return finish();  // an obsolete entry, kept only for the translator
    if (l[0] == '#') {
      if (has_str_) finish();
      if (!started_) start();
      if (l.rfind("#,", 0) == 0 && l.find("fuzzy") != std::string::npos) cur_.fuzzy = true;
      if (l.rfind("#.", 0) == 0 || l.rfind("#:", 0) == 0) cur_.comments.push_back(l);
      return;
    }
    if (l[0] == '"') return more(l);
    const std::size_t sp = l.find(' ');
    const std::string kw = l.substr(0, sp);
    const std::string rest = sp == std::string::npos ? "" : l.substr(sp + 1);
    std::string text, why;
    if (!unquote(rest, text, why)) return error(kw + ": " + why);
    if (kw == "msgctxt" || kw == "msgid") {
      if (has_str_) finish();
      if (!started_) start();
      if (has_id_ || (kw == "msgctxt" && has_ctx_)) return error(kw + " where the entry's msgstr should come");
      if (kw == "msgctxt") {
        has_ctx_ = true;
        cur_.context = text;
        field_ = &cur_.context;
      } else {
        has_id_ = true;
        cur_.id = text;
        field_ = &cur_.id;
      }
      return;
    }
    if (kw == "msgid_plural") {
      if (!has_id_ || has_str_ || cur_.plural) return error("msgid_plural out of place");
      cur_.plural = true;
      plural_id_ = text;
      field_ = &plural_id_;
      return;
    }
    if (kw == "msgstr" || kw.rfind("msgstr[", 0) == 0) {
      if (!has_id_) return error(kw + " without its msgid");
      if ((kw == "msgstr") == cur_.plural) return error(cur_.plural ? "a text with plural forms needs msgstr[N]" : kw + " without msgid_plural");
      if (kw == "msgstr" && has_str_) return error("a second msgstr");
      if (kw == "msgstr" || kw == "msgstr[0]") {
        cur_.text = text;
        field_ = &cur_.text;
      } else {
        other_str_ = text;
        field_ = &other_str_;
      }
      has_str_ = true;
      return;
    }
    error("unknown keyword '" + kw + "'");
  }

  void finish() {
    if (!started_) return;
    started_ = false;
    field_ = nullptr;
    if (!has_id_ && !has_str_ && !has_ctx_) return;  // comments alone
    if (!has_id_ || !has_str_) {
      error_at(cur_.line, "an entry without its " + std::string(has_id_ ? "msgstr" : "msgid"));
      return;
    }
    for (const std::string* s : {&cur_.context, &cur_.id, &cur_.text})
      if (!valid_utf8(*s)) error_at(cur_.line, "a text that is not UTF-8");
    if (cur_.id.empty() && !has_ctx_) {
      if (header_seen_) error_at(cur_.line, "a second header (an entry with an empty msgid)");
      header_seen_ = true;
      out_.header = cur_.text;
      return;
    }
    if (cur_.id.empty()) {
      error_at(cur_.line, "an entry with an empty msgid");
      return;
    }
    out_.entries.push_back(cur_);
  }

 private:
  void start() {
    started_ = true;
    cur_ = Entry{};
    cur_.line = no_;
    has_ctx_ = has_id_ = has_str_ = false;
  }
  void more(const std::string& l) {
    std::string text, why;
    if (!field_) return error("a text continued where no keyword came before it");
    if (!unquote(l, text, why)) return error(why);
    *field_ += text;
  }
  void error(const std::string& what) { error_at(no_, what); }
  void error_at(int line, const std::string& what) {
    out_.errors.push_back(std::string(label_) + ":" + std::to_string(line) + ": " + what);
  }

  std::string_view label_;
  PoFile& out_;
  int no_ = 0;
  Entry cur_;
  bool started_ = false, has_ctx_ = false, has_id_ = false, has_str_ = false, header_seen_ = false;
  std::string plural_id_, other_str_;
  std::string* field_ = nullptr;
};

int line_breaks(std::string_view s) { return static_cast<int>(std::count(s.begin(), s.end(), '\n')); }

std::string join(const std::vector<std::string>& v) {
  std::string s;
  for (const std::string& x : v) s += (s.empty() ? "{" : ", {") + x + "}";
  return s.empty() ? "none" : s;
}

// `s` in double quotes: UTF-8 as it is, quotes and backslashes escaped, and each control
// character as `control` writes it.
template <class Control>
std::string quoted(std::string_view s, Control control) {
  std::string out = "\"";
  for (char c : s) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20 || u == 0x7F) {
      control(out, u);
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// A C++ string literal of the bytes (control characters in octal).
std::string cpp_literal(std::string_view s) {
  return quoted(s, [](std::string& out, unsigned u) {
    const char digits[] = {'\\', static_cast<char>('0' + (u >> 6)), static_cast<char>('0' + ((u >> 3) & 7)),
                           static_cast<char>('0' + (u & 7)), 0};
    out += digits;
  });
}

// A JSON string of the bytes.
std::string json_quote(std::string_view s) {
  return quoted(s, [](std::string& out, unsigned u) {
    static const char kHex[] = "0123456789abcdef";
    if (u == '\n') {
      out += "\\n";
      return;
    }
    out += "\\u00";
    out += kHex[u >> 4];
    out += kHex[u & 15];
  });
}

std::map<Key, const Entry*> index_of(const PoFile& po) {
  std::map<Key, const Entry*> by_key;
  for (const Entry& e : po.entries) by_key.emplace(key_of(e), &e);
  return by_key;
}

// The file's translation of a text of the template, where it can be shown in its place:
// translated, not fuzzy, with the English placeholders; null otherwise.
const Entry* shown_translation(const std::map<Key, const Entry*>& by_key, const Entry& t) {
  auto it = by_key.find(key_of(t));
  if (it == by_key.end()) return nullptr;
  const Entry& e = *it->second;
  if (e.text.empty() || e.fuzzy || e.plural || placeholders(e.id) != placeholders(e.text)) return nullptr;
  return &e;
}

}  // namespace

PoFile read_po(std::string_view text, std::string_view label) {
  PoFile out;
  Reader r(label, out);
  int no = 0;
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t nl = text.find('\n', start);
    if (nl == std::string_view::npos) nl = text.size();
    r.line(++no, trim_end(text.substr(start, nl - start)));
    start = nl + 1;
  }
  r.finish();
  std::map<Key, int> seen;
  for (const Entry& e : out.entries) {
    auto [it, fresh] = seen.emplace(key_of(e), e.line);
    if (!fresh)
      out.errors.push_back(std::string(label) + ":" + std::to_string(e.line) + ": " + shown(e) + " comes twice (first at line " +
                           std::to_string(it->second) + ")");
  }
  return out;
}

PoFile read_po_file(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    PoFile out;
    out.errors.push_back(file.string() + ": cannot be read");
    return out;
  }
  std::ostringstream s;
  s << in.rdbuf();
  return read_po(s.str(), file.string());
}

std::string po_quote(std::string_view s) {
  std::string out = "\"";
  for (char c : s) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      default: out += c;
    }
  }
  return out + "\"";
}

std::string write_po(const std::vector<Entry>& entries, std::string_view header, bool with_text) {
  std::string out = "msgid \"\"\nmsgstr \"\"\n";
  std::string_view h = header;
  while (!h.empty()) {
    std::size_t nl = h.find('\n');
    std::string_view l = h.substr(0, nl == std::string_view::npos ? h.size() : nl + 1);
    out += po_quote(l) + "\n";
    h.remove_prefix(l.size());
  }
  for (const Entry& e : entries) {
    out += "\n";
    for (const std::string& c : e.comments) out += c + "\n";
    if (with_text && e.fuzzy) out += "#, fuzzy\n";
    if (!e.context.empty()) out += "msgctxt " + po_quote(e.context) + "\n";
    out += "msgid " + po_quote(e.id) + "\n";
    out += "msgstr " + po_quote(with_text ? e.text : "") + "\n";
  }
  return out;
}

std::vector<Entry> level_texts(const std::filesystem::path& dir, std::vector<std::string>& errors) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (const auto& f : std::filesystem::directory_iterator(dir, ec))
    if (f.path().extension() == ".txt") files.push_back(f.path());
  if (ec) errors.push_back(dir.string() + ": " + ec.message());
  std::sort(files.begin(), files.end());
  std::vector<Entry> out;
  std::map<Key, std::size_t> at;
  auto add = [&](const std::string& context, const std::string& id, const std::string& comment, int line) {
    auto [it, fresh] = at.emplace(Key{context, id}, out.size());
    if (fresh) {
      Entry e;
      e.context = context;
      e.id = id;
      e.line = line;
      out.push_back(e);
    }
    out[it->second].comments.push_back(comment);
  };
  for (const auto& file : files) {
    std::ifstream in(file);
    std::string l, set, level;
    int no = 0;
    const std::string where = "data/levels/" + file.filename().string();
    while (std::getline(in, l)) {
      ++no;
      l = trim_end(l);
      if (l.rfind("set ", 0) == 0) {
        set = l.substr(4);
        add("colour set", set, "#. the name of a colour set, on its button, its levels' screen and its results", no);
      } else if (l.rfind("level ", 0) == 0) {
        level = l.substr(6);
      } else if (l.rfind("name: ", 0) == 0) {
        if (set.empty() || level.empty()) {
          errors.push_back(file.string() + ":" + std::to_string(no) + ": a name before the file's set and level lines");
          continue;
        }
        add("picture", l.substr(6), "#. shown when level " + set + " " + level + " is done (--level " + set + " " + level + ")", no);
      }
    }
    if (set.empty()) errors.push_back(file.string() + ": no 'set' line");
  }
  return out;
}

std::vector<Entry> make_template(const PoFile& code, const std::vector<Entry>& levels) {
  std::vector<Entry> out;
  std::map<Key, std::size_t> at;
  for (const std::vector<Entry>* part : {&code.entries, &levels})
    for (const Entry& e : *part) {
      auto [it, fresh] = at.emplace(key_of(e), out.size());
      if (fresh) {
        out.push_back(e);
        out.back().text.clear();
        out.back().fuzzy = false;
      } else {
        auto& c = out[it->second].comments;
        c.insert(c.end(), e.comments.begin(), e.comments.end());
      }
    }
  return out;
}

std::vector<std::string> placeholders(std::string_view s) {
  std::vector<std::string> out;
  for (std::size_t i = s.find('{'); i != std::string_view::npos; i = s.find('{', i + 1)) {
    const std::size_t close = s.find('}', i);
    if (close == std::string_view::npos) break;
    const std::string_view name = s.substr(i + 1, close - i - 1);
    const bool word = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
      return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
    if (word) out.emplace_back(name);
  }
  std::sort(out.begin(), out.end());
  return out;
}

Findings check(const std::vector<Entry>& tmpl, const PoFile& po, std::string_view label) {
  Findings f;
  f.faults = po.errors;
  const std::string file(label);
  std::string charset = po.header;
  std::transform(charset.begin(), charset.end(), charset.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (charset.find("charset=utf-8") == std::string::npos)
    f.faults.push_back(file + ": the header must say \"Content-Type: text/plain; charset=UTF-8\"");
  std::map<Key, const Entry*> by_key;
  for (const Entry& e : po.entries) by_key.emplace(key_of(e), &e);
  std::map<Key, bool> wanted;
  for (const Entry& t : tmpl) {
    wanted[key_of(t)] = true;
    auto it = by_key.find(key_of(t));
    if (it == by_key.end()) {
      f.gaps.push_back(file + ": no translation of " + shown(t));
      continue;
    }
    const Entry& e = *it->second;
    const std::string at = file + ":" + std::to_string(e.line) + ": ";
    if (e.plural) {
      f.faults.push_back(at + shown(t) + " has plural forms, which the game never shows");
    } else if (e.text.empty()) {
      f.gaps.push_back(at + shown(t) + " is not translated yet");
    } else if (e.fuzzy) {
      f.gaps.push_back(at + shown(t) + " is marked fuzzy: look at it, then remove the mark");
    } else if (placeholders(e.id) != placeholders(e.text)) {
      f.faults.push_back(at + "the translation of " + shown(t) + " must hold the same placeholders as the English (" +
                         join(placeholders(e.id)) + "), not " + join(placeholders(e.text)));
    } else if (line_breaks(e.id) != line_breaks(e.text)) {
      f.faults.push_back(at + "the translation of " + shown(t) + " must have as many line breaks as the English (" +
                         std::to_string(line_breaks(e.id)) + ")");
    }
  }
  for (const Entry& e : po.entries)
    if (!wanted.count(key_of(e)))
      f.notes.push_back(file + ":" + std::to_string(e.line) + ": " + shown(e) + " is no text of the game (any more)");
  return f;
}

std::vector<Entry> missing(const std::vector<Entry>& tmpl, const PoFile& po) {
  std::map<Key, const Entry*> by_key;
  for (const Entry& e : po.entries) by_key.emplace(key_of(e), &e);
  std::vector<Entry> out;
  for (const Entry& t : tmpl) {
    auto it = by_key.find(key_of(t));
    if (it == by_key.end() || it->second->text.empty() || it->second->fuzzy || it->second->plural) out.push_back(t);
  }
  return out;
}

std::string language_of(const std::filesystem::path& po_file) {
  std::string code = po_file.stem().string();
  std::replace(code.begin(), code.end(), '_', '-');
  return code;
}

std::string compile(const std::vector<Entry>& tmpl, const std::vector<Language>& languages) {
  std::string tables, list;
  int n = 0;
  for (const Language& lang : languages) {
    std::string name = lang.code == "en" ? "English" : lang.code;
    if (!lang.po) {
      list += "      {" + cpp_literal(lang.code) + ", " + cpp_literal(name) + ", {}},\n";
      continue;
    }
    const auto by_key = index_of(*lang.po);
    std::vector<const Entry*> usable;
    for (const Entry& t : tmpl) {
      const Entry* e = t.context == kWebPageContext ? nullptr : shown_translation(by_key, t);
      if (!e) continue;
      usable.push_back(e);
      if (e->context == "language name" && e->id == "English") name = e->text;
    }
    std::sort(usable.begin(), usable.end(), [](const Entry* a, const Entry* b) { return key_of(*a) < key_of(*b); });
    std::string var = "{}";  // C++ has no empty arrays
    if (!usable.empty()) {
      var = "kMessages" + std::to_string(n++);
      tables += "constexpr engine::Message " + var + "[] = {\n";
      for (const Entry* e : usable)
        tables += "    {" + cpp_literal(e->context) + ", " + cpp_literal(e->id) + ", " + cpp_literal(e->text) + "},\n";
      tables += "};\n\n";
    }
    list += "      {" + cpp_literal(lang.code) + ", " + cpp_literal(name) + ", " + var + "},\n";
  }
  return "// Generated by tools/translations from the translators' files (po/). Do not edit.\n"
         "#include <span>\n\n#include \"engine/core/translation.hpp\"\n\n"
         "std::span<const engine::Translation> velmo_translations();\n\n"
         "namespace {\n\n" +
         tables + "}  // namespace\n\nstd::span<const engine::Translation> velmo_translations() {\n"
                  "  static const engine::Translation table[] = {\n" +
         list + "  };\n  return table;\n}\n";
}

std::string page_table(const std::vector<Entry>& tmpl, const PoFile& po) {
  const auto by_key = index_of(po);
  std::string out = "{";
  for (const Entry& t : tmpl) {
    if (t.context != kWebPageContext) continue;
    const Entry* e = shown_translation(by_key, t);
    if (!e) continue;
    out += (out.size() > 1 ? ",\n " : "\n ") + json_quote(e->id) + ": " + json_quote(e->text);
  }
  return out + (out.size() > 1 ? "\n}\n" : "}\n");
}

}  // namespace translations
