// translations: the translators' files and the game.
//   translations template --code CODE.pot [--code MORE.pot...] --levels DIR -o OUT.pot
//       the template of every text to translate: those marked in the code (xgettext's
//       CODE.pot, the game's, then the web page's) and the colour sets' and levels' names
//       of the level files in DIR
//   translations check TEMPLATE PO...
//       holds each translation to the template; says what is wrong or missing
//   translations missing TEMPLATE PO
//       the texts PO lacks (or leaves untranslated or fuzzy), as entries to fill in
//   translations compile TEMPLATE OUT.cpp [--allow-missing] PO...
//       checks, then writes the game's C++ table of every language; with --allow-missing
//       a text without a translation only shows in English
//   translations page TEMPLATE OUT_DIR [--allow-missing] PO...
//       checks, then writes the web page's table of each language, OUT_DIR/CODE.json
//       (de.json, pt-BR.json; en.json the English texts), and removes any other .json there
// Exit status 1 when something is wrong, 2 for a bad command line.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "po.hpp"

namespace {

namespace fs = std::filesystem;
using namespace translations;

int usage() {
  std::fprintf(stderr,
               "usage: translations template --code CODE.pot [--code MORE.pot...] --levels DIR -o OUT.pot\n"
               "       translations check TEMPLATE PO...\n"
               "       translations missing TEMPLATE PO\n"
               "       translations compile TEMPLATE OUT.cpp [--allow-missing] PO...\n"
               "       translations page TEMPLATE OUT_DIR [--allow-missing] PO...\n");
  return 2;
}

void say(const std::vector<std::string>& lines, const char* prefix = "") {
  for (const std::string& l : lines) std::fprintf(stderr, "%s%s\n", prefix, l.c_str());
}

// Replaced whole, so a build that stops halfway never leaves half a file.
bool write(const fs::path& file, const std::string& text) {
  const fs::path tmp = file.string() + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) {
      std::fprintf(stderr, "translations: cannot write %s\n", tmp.c_str());
      return false;
    }
  }
  std::error_code ec;
  fs::rename(tmp, file, ec);
  if (ec) std::fprintf(stderr, "translations: cannot write %s: %s\n", file.c_str(), ec.message().c_str());
  return !ec;
}

bool read_template(const fs::path& file, std::vector<Entry>& out) {
  PoFile t = read_po_file(file);
  say(t.errors, "translations: the template: ");
  out = t.entries;
  return t.errors.empty();
}

const char* kHeader =
    "Project-Id-Version: velmo-pilvex\n"
    "MIME-Version: 1.0\n"
    "Content-Type: text/plain; charset=UTF-8\n"
    "Content-Transfer-Encoding: 8bit\n";

int make(int argc, char** argv) {
  std::vector<fs::path> code;
  fs::path levels, out;
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--code") code.emplace_back(argv[i + 1]);
    else if (a == "--levels") levels = argv[i + 1];
    else if (a == "-o") out = argv[i + 1];
    else return usage();
  }
  if (code.empty() || levels.empty() || out.empty() || argc % 2 != 0) return usage();
  PoFile marked;
  std::vector<std::string> errors;
  for (const fs::path& c : code) {
    PoFile part = read_po_file(c);
    errors.insert(errors.end(), part.errors.begin(), part.errors.end());
    marked.entries.insert(marked.entries.end(), part.entries.begin(), part.entries.end());
  }
  std::vector<Entry> level = level_texts(levels, errors);
  if (!errors.empty()) {
    say(errors, "translations: ");
    return 1;
  }
  std::vector<Entry> tmpl = make_template(marked, level);
  if (!write(out, write_po(tmpl, kHeader, false))) return 1;
  std::printf("translations: %zu texts to translate in %s\n", tmpl.size(), out.c_str());
  return 0;
}

// Every file held to the template; false when one has faults, or gaps that are not allowed.
bool check_all(const std::vector<Entry>& tmpl, const std::vector<fs::path>& files, bool allow_gaps, std::vector<PoFile>& read) {
  bool good = true;
  for (const fs::path& f : files) {
    read.push_back(read_po_file(f));
    Findings found = check(tmpl, read.back(), f.string());
    say(found.faults, "translations: ");
    say(found.gaps, allow_gaps ? "translations: (English shown) " : "translations: ");
    say(found.notes, "translations: note: ");
    if (!found.faults.empty() || (!found.gaps.empty() && !allow_gaps)) good = false;
  }
  return good;
}

// One table a language in `dir`, English's being the template's texts (so that the page
// can tell that it asks for no text the translators were not given), and no table of a
// language that is gone.
bool write_page_tables(const std::vector<Entry>& tmpl, const std::vector<fs::path>& files, const std::vector<PoFile>& read,
                       const fs::path& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  PoFile english;
  for (const Entry& t : tmpl) {
    english.entries.push_back(t);
    english.entries.back().text = t.id;
  }
  std::vector<fs::path> written{dir / "en.json"};
  if (!write(written.back(), page_table(tmpl, english))) return false;
  for (std::size_t i = 0; i < files.size(); ++i) {
    written.push_back(dir / (language_of(files[i]) + ".json"));
    if (!write(written.back(), page_table(tmpl, read[i]))) return false;
  }
  for (const auto& f : fs::directory_iterator(dir, ec))
    if (f.path().extension() == ".json" && std::find(written.begin(), written.end(), f.path()) == written.end())
      fs::remove(f.path(), ec);
  if (ec) std::fprintf(stderr, "translations: %s: %s\n", dir.c_str(), ec.message().c_str());
  return !ec;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  const std::string cmd = argv[1];
  if (cmd == "template") return make(argc, argv);
  if (argc < 4) return usage();
  std::vector<Entry> tmpl;
  if (!read_template(argv[2], tmpl)) return 1;

  if (cmd == "check") {
    std::vector<fs::path> files(argv + 3, argv + argc);
    std::vector<PoFile> read;
    if (!check_all(tmpl, files, false, read)) return 1;
    std::printf("translations: %zu file(s) translate all %zu texts\n", files.size(), tmpl.size());
    return 0;
  }
  if (cmd == "missing") {
    if (argc != 4) return usage();
    PoFile po = read_po_file(argv[3]);
    say(po.errors, "translations: ");
    std::vector<Entry> lacking = missing(tmpl, po);
    for (const Entry& e : lacking) {
      std::printf("\n");
      for (const std::string& c : e.comments) std::printf("%s\n", c.c_str());
      if (!e.context.empty()) std::printf("msgctxt %s\n", po_quote(e.context).c_str());
      std::printf("msgid %s\nmsgstr \"\"\n", po_quote(e.id).c_str());
    }
    std::fprintf(stderr, "translations: %s lacks %zu of %zu texts\n", argv[3], lacking.size(), tmpl.size());
    return po.errors.empty() ? 0 : 1;
  }
  if (cmd == "compile" || cmd == "page") {
    const fs::path out = argv[3];
    bool allow = false;
    std::vector<fs::path> files;
    for (int i = 4; i < argc; ++i) {
      if (std::string(argv[i]) == "--allow-missing") allow = true;
      else files.emplace_back(argv[i]);
    }
    std::vector<PoFile> read;
    read.reserve(files.size());
    if (!check_all(tmpl, files, allow, read)) {
      std::fprintf(stderr,
                   "translations: the translations above are not complete (`translations missing` lists what a file "
                   "lacks; configure with -DVELMO_CHECK_TRANSLATIONS=OFF to build with English in their place)\n");
      return 1;
    }
    if (cmd == "page") return write_page_tables(tmpl, files, read, out) ? 0 : 1;
    std::vector<Language> languages{{"en", nullptr}};
    for (std::size_t i = 0; i < files.size(); ++i) languages.push_back({language_of(files[i]), &read[i]});
    return write(out, compile(tmpl, languages)) ? 0 : 1;
  }
  return usage();
}
