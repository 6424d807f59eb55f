// The level file reader. It is strict on purpose: the files are written by hand, and a
// typo must show up as a message with its line, never as a quietly wrong board. A record
// with any error is left out of the table; the rest of the file still loads.
#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/text_checks.hpp"
#include "game/levels/catalogue.hpp"
#include "game/levels/catalogue_load.hpp"
#include "game/levels/limits.hpp"

namespace game {
namespace {

constexpr char kHole = '.';
constexpr char kGenerated = '0';
constexpr int kRows = 8;
constexpr int kFirstLevel = 1;

// The keys of a record, in the order they must come.
enum Key : int { kName, kSeconds, kRandomColors, kLegend, kGrid, kEnd, kKeyCount };
constexpr std::array<std::string_view, kKeyCount> kKeyText{"name:", "tiempo:", "colorAleatorio:", "legend:",
                                                           "grid:", "end"};

bool is_blank(std::string_view line) {
  return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t'; });
}
bool is_comment(std::string_view line) { return !line.empty() && line.front() == '#'; }
bool is_level_line(std::string_view line) { return line == "level" || line.starts_with("level "); }

bool is_lower_hex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

std::string in_quotes(std::string_view s) { return "'" + std::string(s) + "'"; }

// A whole decimal number without sign or leading zeros, of at most nine digits.
std::optional<int> plain_number(std::string_view s) {
  // Nine digits reach at most 999999999, which fits a 32-bit int, so the cast below cannot
  // overflow.
  if (s.size() > 9) return std::nullopt;
  auto v = engine::plain_whole(s);
  if (!v) return std::nullopt;
  return static_cast<int>(*v);
}

// A line-driven state machine. run() cuts the text into lines, feed() sends each to the set line,
// the level line, a key of the record or a grid row, and finish_level() stores the record if
// nothing marked it bad. State carries over from line to line and run() moves the result out, so a
// Parser serves one text.
class Parser {
 public:
  explicit Parser(std::string_view file_label) : fixed_label_(file_label) {}

  ParseResult run(std::string_view text) {
    int first_cr = 0;
    // A last line without a newline is still read, as the end of the text stands in for it. A text
    // that ends in a newline gets no extra empty line.
    for (std::size_t start = 0; start < text.size();) {
      std::size_t nl = text.find('\n', start);
      if (nl == std::string_view::npos) nl = text.size();
      std::string_view line = text.substr(start, nl - start);
      start = nl + 1;
      ++line_no_;
      if (!line.empty() && line.back() == '\r') {
        // Read on: one setting of the editor deserves one message, not one per line.
        if (!first_cr) first_cr = line_no_;
        line.remove_suffix(1);
      }
      feed(line);
    }
    // No 'end' means finish_level() never ran, so the unfinished record is reported here and not
    // stored.
    if (in_record_) {
      level_error("the file ends before this level's 'end'");
      in_record_ = false;
    }
    if (first_cr) {
      // The messages take their line from line_no_. The loop is done counting, so it can be set
      // back to the first line that had a CR.
      line_no_ = first_cr;
      file_error("lines end with CR LF; save the file with LF line ends");
    }
    if (!seen_content_) {
      line_no_ = 1;
      file_error("the file is empty: it needs 'set <name>' and its levels");
    }
    // Moved out, not copied: out_ is not to be used after this.
    return std::move(out_);
  }

 private:
  static std::array<std::int8_t, 128> no_slots() {
    std::array<std::int8_t, 128> a;
    // Zero would mean the first legend entry, so an unused slot has to hold -1.
    a.fill(-1);
    return a;
  }

  struct Pending {
    std::string title;            // "level 7" as written, for messages
    std::optional<int> number;    // nullopt when the level line is broken
    bool bad = false;
    int next = kName;             // the key expected next
    LevelRecord record;
    std::optional<bool> random_colors;
    bool has_legend = false;
    int legend_line = 0;
    std::vector<std::pair<char, std::string>> legend;
    std::array<std::int8_t, 128> slot = no_slots();  // legend char -> its entry, -1 when not in the legend
    std::array<bool, 128> used{};
    std::array<bool, 256> told{};  // grid chars already reported: one message each, not one a cell
    int rows = 0;                 // grid rows read so far
    bool in_rows = false;
  };

  // In place: a fresh Pending would build and move 64 cells for every level.
  void reset_pending() {
    cur_.title.clear();
    cur_.number.reset();
    cur_.bad = false;
    cur_.next = kName;
    cur_.record.name.clear();
    cur_.record.seconds = 0;
    cur_.record.random_colors = false;
    // All cells go back to holes, because grid_row() skips '.' without writing and a colour of the
    // level before would otherwise show through. The record may also have been moved from by
    // finish_level(), so its old contents cannot be relied on.
    for (PatternCell& h : cur_.record.pattern) {
      h.kind = PatternCell::Kind::hole;
      h.color.clear();
    }
    cur_.random_colors.reset();
    cur_.has_legend = false;
    cur_.legend_line = 0;
    cur_.legend.clear();
    cur_.slot = no_slots();
    cur_.used.fill(false);
    cur_.told.fill(false);
    cur_.rows = 0;
    cur_.in_rows = false;
  }

  // The caller's label comes first, then the name from the set line. An error before a valid set
  // line, with no label given, falls to the last choice.
  std::string label() const {
    if (!fixed_label_.empty()) return std::string(fixed_label_);
    if (!out_.table.family.empty()) return out_.table.family + ".txt";
    return "level file";
  }
  void file_error(std::string_view msg) {
    out_.errors.push_back(label() + ":" + std::to_string(line_no_) + ": " + std::string(msg));
  }
  // Besides reporting, this marks the record bad, which is what makes finish_level() drop it.
  // file_error() leaves the current record alone.
  void level_error(std::string_view msg) {
    out_.errors.push_back(label() + ":" + std::to_string(line_no_) + ": " + cur_.title + ": " + std::string(msg));
    cur_.bad = true;
  }

  void feed(std::string_view line) {
    // Must come before the blank and comment test: inside a grid such a line is a faulty row. An
    // empty line there is reported as a row of 0 characters, and counts as one of the eight.
    if (in_record_ && cur_.in_rows) {
      // Neither can be a valid row: "end" has three characters, and a level line longer than
      // "level" holds a space, which no legend may define. After the message the line goes on
      // below and is handled as the 'end' or level line it is, so one short grid does not swallow
      // the next level.
      if (line == "end" || is_level_line(line)) {
        level_error("the grid has " + std::to_string(cur_.rows) + " rows, it needs 8");
        cur_.in_rows = false;
        cur_.next = kEnd;
      } else {
        grid_row(line);
        return;
      }
    }
    if (is_blank(line) || is_comment(line)) return;
    if (!seen_content_) {
      seen_content_ = true;
      if (!line.starts_with("set ") && line != "set") file_error("the file must begin with 'set <name>'");
    }
    if (is_level_line(line)) {
      if (in_record_) {
        level_error("no 'end' before the next level");
        // The open record is abandoned without finish_level(), so it never reaches the table.
        in_record_ = false;
      }
      start_level(line);
      return;
    }
    if (!in_record_) {
      if (line.starts_with("set ") || line == "set")
        set_line(line);
      else
        file_error("expected 'level N' here, found " + in_quotes(line));
      return;
    }
    record_line(line);
  }

  void set_line(std::string_view line) {
    if (have_set_) {
      file_error("a second 'set' line");
      return;
    }
    // Set before the name is checked, so a misspelt first set line still makes another one a
    // second.
    have_set_ = true;
    // finish_level() builds the record's key from the family known at that moment, so a level read
    // before the set line would be keyed without its set.
    if (levels_started_) file_error("'set' must come before the levels");
    // "set red" gives "red". The bare word "set" has three characters, so the start is held to 3
    // and the key is empty; substr(4) would throw.
    std::string_view key = line.substr(std::min<std::size_t>(4, line.size()));
    if (std::find(kFamilies.begin(), kFamilies.end(), key) == kFamilies.end()) {
      file_error("unknown set " + in_quotes(key) + " (rainbow, red, orange, yellow, green, blue, purple or pink)");
      return;
    }
    out_.table.family = std::string(key);
  }

  void start_level(std::string_view line) {
    levels_started_ = true;
    // Open even when the level line turns out broken: the lines after it are then checked as a
    // record, and not each reported as a stray line.
    in_record_ = true;
    reset_pending();
    // "level 7" gives "7"; "level" and "level " both give an empty number, reported as malformed.
    std::string_view num = line.size() > 6 ? line.substr(6) : std::string_view{};
    cur_.title = "level " + std::string(num);
    if (num.empty() || !std::all_of(num.begin(), num.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      cur_.title = "level ?";
      level_error("malformed level line " + in_quotes(line) + ", expected 'level N'");
      return;
    }
    auto n = plain_number(num);
    if (!n) {
      const std::string range = " is outside 1.." + std::to_string(kLevelsPerSet);
      // These are all digits, yet plain_number() refused them: "07" gets the leading zero message,
      // "1234567890" is too long and gets the range.
      level_error("level number " + in_quotes(num) + (num.front() == '0' ? " has a leading zero" : range));
      return;
    }
    if (*n < kFirstLevel || *n > kLevelsPerSet) {
      level_error("level number " + std::to_string(*n) + " is outside 1.." + std::to_string(kLevelsPerSet));
      return;
    }
    cur_.number = n;
    // emplace keeps the first line, so a third copy still points to the first. A repeat is marked
    // bad and not stored. A number is taken even if its first record had errors, and then neither
    // copy loads.
    auto [it, fresh] = first_line_of_.emplace(*n, line_no_);
    if (!fresh) level_error("level " + std::to_string(*n) + " appears twice (first at line " + std::to_string(it->second) + ")");
  }

  static std::optional<int> key_of(std::string_view line) {
    for (int k = 0; k < kKeyCount; ++k) {
      std::string_view t = kKeyText[static_cast<std::size_t>(k)];
      // The other keys carry a value or at least a colon, so a prefix will do; "end" must be the
      // whole line, or "ending" would close the level.
      if (k == kEnd ? line == t : line.starts_with(t)) return k;
    }
    return std::nullopt;
  }

  // "key: value" with exactly one space and nothing trailing.
  std::optional<std::string_view> value_after(std::string_view line, int key) {
    std::string_view rest = line.substr(kKeyText[static_cast<std::size_t>(key)].size());
    std::string_view what = kKeyText[static_cast<std::size_t>(key)];
    // For "tiempo: 60" the rest is " 60" and the answer "60". The size test comes first because
    // rest[1] is read, and it also refuses a key with no value or just the space.
    if (rest.size() < 2 || rest.front() != ' ' || rest[1] == ' ' || rest[1] == '\t') {
      level_error(in_quotes(what) + " must be followed by one space and a value");
      return std::nullopt;
    }
    rest.remove_prefix(1);
    if (rest.back() == ' ' || rest.back() == '\t') {
      level_error(in_quotes(what) + " has trailing spaces");
      return std::nullopt;
    }
    return rest;
  }

  void record_line(std::string_view line) {
    auto key = key_of(line);
    if (!key) {
      if (cur_.next == kEnd && cur_.rows == kRows)
        level_error("expected 'end' after the 8 grid rows, found " + in_quotes(line));
      else
        level_error("unexpected line " + in_quotes(line));
      return;
    }
    // `next` grows as keys are read: after "name:" it is kSeconds, so a second "name:" is lower
    // and refused.
    if (*key < cur_.next) {
      level_error(in_quotes(kKeyText[static_cast<std::size_t>(*key)]) + " repeated or out of order");
      return;
    }
    // Each key jumped over gets its own message: "legend:" straight after "name:" reports
    // "tiempo:" and "colorAleatorio:" as missing.
    for (int k = cur_.next; k < *key; ++k) {
      if (k == kLegend && !picture()) continue;  // random levels have no legend
      level_error("missing " + in_quotes(kKeyText[static_cast<std::size_t>(k)]));
    }
    // Moves on even if the value proves bad, so a broken line is not reported again as missing.
    cur_.next = *key + 1;
    switch (*key) {
      case kName:
        if (auto v = value_after(line, kName)) cur_.record.name = std::string(*v);
        break;
      case kSeconds:
        if (auto v = value_after(line, kSeconds)) {
          if (auto n = plain_number(*v))
            cur_.record.seconds = *n;
          else
            level_error("tiempo " + in_quotes(*v) + " is not a whole number of seconds");
        }
        break;
      case kRandomColors:
        if (auto v = value_after(line, kRandomColors)) {
          if (*v == "true" || *v == "false")
            cur_.random_colors = (*v == "true");
          else
            level_error("colorAleatorio must be true or false, found " + in_quotes(*v));
        }
        break;
      case kLegend:
        legend_line(line);
        break;
      case kGrid:
        if (line != "grid:") level_error("'grid:' must stand alone on its line");
        // Also after a faulty "grid:" line, so that the rows below are read as rows and not as
        // unexpected lines.
        cur_.in_rows = true;
        break;
      case kEnd:
        finish_level();
        break;
      default:
        break;
    }
  }

  // A level without a readable `colorAleatorio:` line is taken for what its legend says it is.
  bool picture() const { return cur_.random_colors ? !*cur_.random_colors : cur_.has_legend; }

  void legend_line(std::string_view line) {
    // Set before the entries are checked. picture() and grid_row() ask whether a legend line was
    // there, not whether it was good.
    cur_.has_legend = true;
    cur_.legend_line = line_no_;
    if (cur_.random_colors && *cur_.random_colors) level_error("a random level has no legend");
    auto v = value_after(line, kLegend);
    if (!v) return;
    std::string_view rest = *v;
    while (true) {
      // Two spaces in a row leave an empty entry between them, which legend_entry() reports.
      // value_after() has already refused spaces at either end.
      std::size_t sp = rest.find(' ');
      std::string_view entry = rest.substr(0, sp);
      legend_entry(entry);
      if (sp == std::string_view::npos) break;
      rest.remove_prefix(sp + 1);
    }
  }

  void legend_entry(std::string_view entry) {
    if (entry.empty()) {
      level_error("legend entries are separated by single spaces");
      return;
    }
    // The size test guards the two reads after it. A bare "a=#" passes here and fails below as a
    // colour without digits.
    if (entry.size() < 3 || entry[1] != '=' || entry[2] != '#') {
      level_error("malformed legend entry " + in_quotes(entry) + ", expected c=#rrggbb");
      return;
    }
    char c = entry[0];
    std::string_view hex = entry.substr(2);
    // Whatever is wrong with the entry, its char is the author's: no second message per cell.
    cur_.told[static_cast<unsigned char>(c)] = true;
    // A byte above 0x7e is refused whether char is signed (negative, so below 0x21) or unsigned.
    // What passes is ASCII, and so fits the 128 entries of `slot` and `used`.
    if (c < 0x21 || c > 0x7e || c == kHole || c == kGenerated || c == '=' || c == '#') {
      level_error("legend char " + in_quotes(std::string(1, c)) + " is not allowed");
      return;
    }
    if (hex.size() != 7 || !std::all_of(hex.begin() + 1, hex.end(), is_lower_hex)) {
      level_error("bad colour " + in_quotes(hex) + " for " + in_quotes(std::string(1, c)) +
                  ": six lower-case hex digits after '#'");
      return;
    }
    if (legend_colour(c)) {
      level_error("legend char " + in_quotes(std::string(1, c)) + " is given twice");
      return;
    }
    // Repeats are refused above, so at most 90 chars can get here: the 94 from 0x21 to 0x7e
    // without the four reserved ones. The highest index, 89, fits an int8_t.
    cur_.slot[static_cast<unsigned char>(c)] = static_cast<std::int8_t>(cur_.legend.size());
    cur_.legend.emplace_back(c, std::string(hex));
  }

  const std::string* legend_colour(char c) const {
    auto u = static_cast<unsigned char>(c);
    // Grid chars come here unchecked, so a byte of 128 or more must be turned away before it
    // indexes `slot`. The pointer returned goes into `legend` and holds until that vector changes.
    if (u >= cur_.slot.size() || cur_.slot[u] < 0) return nullptr;
    return &cur_.legend[static_cast<std::size_t>(cur_.slot[u])].second;
  }

  void grid_char_error(char c, const std::string& msg) {
    // Set apart from level_error(), which is skipped for a char already told; the cell is wrong
    // all the same.
    cur_.bad = true;
    bool& told = cur_.told[static_cast<unsigned char>(c)];
    if (!told) level_error(msg);
    told = true;
  }

  void grid_row(std::string_view line) {
    // Counted before the row is checked, so a faulty row still takes its place. With the eighth,
    // feed() stops sending rows here and 'end' is expected.
    int row = cur_.rows++;
    if (cur_.rows == kRows) {
      cur_.in_rows = false;
      cur_.next = kEnd;
    }
    auto row_name = [row] { return "grid row " + std::to_string(row + 1); };
    if (line.size() != 8) {
      level_error(row_name() + " has " + std::to_string(line.size()) + " characters, it needs 8");
      return;
    }
    const bool pic = picture();
    for (int col = 0; col < 8; ++col) {
      char c = line[static_cast<std::size_t>(col)];
      // Row by row from the top left: row 2, column 3, both from 0, is cell 2 * 8 + 3 = 19.
      PatternCell& cell = cur_.record.pattern[static_cast<std::size_t>(row * 8 + col)];
      if (c == kHole) continue;
      if (!pic) {
        if (c == kGenerated)
          cell.kind = PatternCell::Kind::generated;
        else
          grid_char_error(c, row_name() + ": a random level's grid holds only '0' and '.', found " +
                                 in_quotes(std::string(1, c)));
        continue;
      }
      if (const std::string* text = legend_colour(c)) {
        cell.kind = PatternCell::Kind::color;
        cell.color = *text;
        // legend_colour() found the char, so it is below 128 and a valid index here.
        cur_.used[static_cast<unsigned char>(c)] = true;
      } else if (cur_.has_legend) {
        grid_char_error(c, row_name() + ": unknown legend char " + in_quotes(std::string(1, c)));
      } else {
        cur_.bad = true;  // the missing legend is already reported
      }
    }
  }

  void finish_level() {
    in_record_ = false;
    if (!cur_.random_colors) cur_.bad = true;  // reported as missing or broken
    for (const auto& [c, text] : cur_.legend) {
      if (!cur_.used[static_cast<unsigned char>(c)]) {
        // Written out without level_error(), since the message belongs to the legend's line and
        // line_no_ now stands at 'end'.
        out_.errors.push_back(label() + ":" + std::to_string(cur_.legend_line) + ": " + cur_.title +
                              ": legend entry " + in_quotes(std::string(1, c)) + " is not used in the grid");
        cur_.bad = true;
      }
    }
    // Past this test both optionals hold a value, which the two lines below depend on.
    if (cur_.bad || !cur_.number) return;
    cur_.record.random_colors = *cur_.random_colors;
    out_.table.data.emplace(level_key(out_.table.family, *cur_.number), std::move(cur_.record));
  }

  std::string_view fixed_label_;
  ParseResult out_;
  // Kept for the whole file, unlike cur_, which starts over at each level.
  std::map<int, int> first_line_of_;  // level number -> line of its first record
  Pending cur_;
  int line_no_ = 0;
  bool in_record_ = false;
  bool have_set_ = false;
  bool levels_started_ = false;
  bool seen_content_ = false;
};

}  // namespace

ParseResult parse_level_text(std::string_view text, std::string_view file_label) {
  return Parser(file_label).run(text);
}

// The empty label makes messages use the name from the set line.
ParseResult parse_level_file(std::string_view text) { return parse_level_text(text, {}); }

}  // namespace game
