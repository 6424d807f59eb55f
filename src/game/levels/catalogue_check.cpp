/*
 * Checks a loaded catalogue against the fixed content rules of the game's levels. Each check takes
 * the catalogue, changes nothing and returns its findings, a level key or set name with a reason,
 * so an empty result means the rule holds. The expected values sit in constant tables at the top,
 * and most checks walk the flat, ordered list built by entries() and compare each record with
 * them. The checks do not rely on one another, so one bad level can show up under several rules.
 * all_checks() lists them for a caller to run, and describe() turns findings into text.
 */
#include "game/levels/catalogue_check.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "engine/core/color.hpp"
#include "game/levels/limits.hpp"

namespace game {
namespace {

// Equals the number of cells in a Pattern, so a board with this many squares has no holes.
constexpr int kFullBoard = 64;

// Both ends are inclusive, and check_set_ranges also wants some picture to sit exactly on each
// end. The tables below must agree with these rows: a set with a full board needs a maximum of 64,
// and a set with a one-colour picture needs a minimum of 1.
struct SetRanges {
  std::string_view family;
  int min_squares, max_squares, min_colours, max_colours;
};
// The colour sets' pictures (levels 1-24), from the easiest board to the fullest.
constexpr std::array<SetRanges, 7> kRanges{{
    {"red", 16, 54, 1, 7},
    {"orange", 12, 60, 2, 6},
    {"yellow", 19, 64, 2, 9},
    {"green", 24, 64, 2, 11},
    {"blue", 16, 64, 1, 13},
    {"purple", 20, 60, 1, 10},
    {"pink", 23, 64, 2, 10},
}};

// Names one level by set and number; the lists below give the levels that a special rule applies
// to.
struct Designated {
  std::string_view family;
  int number;
};
constexpr std::array<Designated, 4> kFullBoards{{{"yellow", 18}, {"green", 7}, {"blue", 15}, {"pink", 1}}};
constexpr std::array<Designated, 5> kSingleColours{{{"red", 5}, {"red", 21}, {"blue", 10}, {"purple", 2}, {"purple", 13}}};
constexpr std::array<Designated, 2> kSharedName{{{"purple", 10}, {"red", 17}}};

// The exact number of distinct colour texts and of distinct hues in a picture. For purple 3, 10
// texts with 9 hues means that one pair of texts shares a hue.
struct SameHue {
  std::string_view family;
  int number, texts, hues;
};
constexpr std::array<SameHue, 3> kSameHue{{{"purple", 3, 10, 9}, {"yellow", 9, 3, 2}, {"yellow", 20, 3, 2}}};

// Indexed by level number minus one: level 1 has 4 squares and level 25 has 64.
constexpr std::array<int, kLevelsPerSet> kRainbowSquares{4,  8,  4,  8,  16, 24, 16, 12, 16, 36, 32, 24, 28,
                                              40, 38, 44, 40, 20, 24, 28, 32, 16, 32, 56, 64};

// Special names per set: capitals, '!', ':' and '/'.
struct SpecialCounts {
  // The counts are exact, not limits: red needs two names with capitals and one with '!', and a
  // third name with capitals is a finding.
  std::string_view family;
  int capitals, bang, colon, slash;
};
constexpr std::array<SpecialCounts, 7> kSpecial{{
    {"red", 2, 1, 0, 0},
    {"orange", 2, 0, 0, 1},
    {"yellow", 2, 0, 0, 0},
    {"green", 2, 1, 0, 0},
    {"blue", 2, 0, 1, 0},
    {"purple", 0, 0, 0, 0},
    {"pink", 2, 1, 0, 0},
}};

// The messages for these limits spell the numbers out ("names have 2-23", "at most 13"), so a
// changed value needs its message changed as well.
constexpr int kMinName = 2, kMaxName = 23, kMaxWords = 4, kMaxTexts = 13, kMinSquares = 4;

// Purple has 24 levels, with a gap at 15; the other sets run from 1 to 25 without one.
bool has_level(std::string_view family, int n) { return n >= 1 && n <= kLevelsPerSet && !(family == "purple" && n == 15); }

// A record with its place in the catalogue, in set and level order.
struct Entry {
  // The pointers refer into the catalogue the entry was built from, so an entry must not outlive
  // it or be used after its tables change.
  std::string_view family;
  int number;
  const std::string* key;
  const LevelRecord* rec;
};

// Reads the number back out of a key: "level_red_7" gives 7 for red. Another set's prefix, an
// empty tail, a leading zero, three or more characters or a non-digit give nullopt. The upper
// limit is not tested here, so "level_red_26" gives 26 and the caller has to judge it.
std::optional<int> number_of(std::string_view family, std::string_view key) {
  std::string prefix = "level_" + std::string(family) + "_";
  if (!key.starts_with(prefix)) return std::nullopt;
  key.remove_prefix(prefix.size());
  if (key.empty() || key.size() > 2 || key.front() == '0') return std::nullopt;
  int n = 0;
  auto [p, ec] = std::from_chars(key.data(), key.data() + key.size(), n);
  if (ec != std::errc{} || p != key.data() + key.size()) return std::nullopt;
  return n;
}

std::vector<Entry> entries(const Catalogue& cat) {
  std::vector<Entry> out;
  for (std::string_view family : kFamilies) {
    const LevelTable* t = cat.table(family);
    std::vector<Entry> set;
    // A key that does not parse is kept with number 0, so its record still goes through the
    // content checks and sorts ahead of level 1.
    for (const auto& [key, rec] : t->data) set.push_back({family, number_of(family, key).value_or(0), &key, &rec});
    // The map orders keys as text, which puts level_red_10 before level_red_2, so the set is
    // sorted again by number.
    std::sort(set.begin(), set.end(), [](const Entry& a, const Entry& b) { return a.number < b.number; });
    out.insert(out.end(), set.begin(), set.end());
  }
  return out;
}

bool is_picture(const Entry& e) { return !e.rec->random_colors; }

// Collects the distinct colour texts, compared as text: two spellings of one colour count twice.
// Holes and generated squares add nothing, so a board with no colour cells gives an empty set.
std::set<std::string> texts_of(const LevelRecord& r) {
  std::set<std::string> t;
  for (const PatternCell& h : r.pattern)
    if (h.kind == PatternCell::Kind::color) t.insert(h.color);
  return t;
}

// Equal channels mean no hue. Text that does not parse counts as grey too, so a false result also
// guarantees that from_hex yields a colour, which check_same_hue_pairs relies on.
bool is_grey(std::string_view text) {
  auto c = engine::Color::from_hex(text);
  return !c || (c->r == c->g && c->g == c->b);
}

std::string key_of(std::string_view family, int n) { return level_key(family, n); }

// Gives "none" for an empty list, so the message that ends in this text still reads as a sentence.
std::string list_levels(const std::vector<Entry>& es) {
  std::string s;
  for (const Entry& e : es) s += (s.empty() ? "" : ", ") + *e.key + " '" + e.rec->name + "'";
  return s.empty() ? "none" : s;
}

template <std::size_t N>
bool designated(const std::array<Designated, N>& list, std::string_view family, int n) {
  return std::any_of(list.begin(), list.end(), [&](const Designated& d) { return d.family == family && d.number == n; });
}

// Builds the list for messages from the table itself, such as "yellow 18, green 7, blue 15, pink
// 1", so the wording follows when an entry changes.
template <std::size_t N>
std::string designated_text(const std::array<Designated, N>& list) {
  std::string s;
  for (const Designated& d : list) s += (s.empty() ? "" : ", ") + std::string(d.family) + " " + std::to_string(d.number);
  return s;
}

const LevelRecord* record(const Catalogue& cat, std::string_view family, int n) {
  const LevelTable* t = cat.table(family);
  return t ? t->find(level_key(family, n)) : nullptr;
}

}  // namespace

// Text that does not parse gives 0, the same answer as pure red, so the result alone cannot tell
// the two apart.
float hue_degrees(std::string_view colour_text) {
  auto c = engine::Color::from_hex(colour_text);
  return c ? c->h() * 360.0f : 0.0f;
}

// Counts coloured and generated squares alike, so it works for both pictures and random levels.
int square_count(const LevelRecord& r) {
  return static_cast<int>(std::count_if(r.pattern.begin(), r.pattern.end(), [](const PatternCell& h) { return h.present(); }));
}

// Works in two directions: first from the expected numbers to the table, then from the table's
// keys back to the numbers. The second pass catches keys the first never asks for, such as
// level_red_26 or level_red_07.
Findings check_level_numbers(const Catalogue& cat) {
  Findings out;
  for (std::string_view family : kFamilies) {
    const LevelTable* t = cat.table(family);
    if (t->data.empty()) {
      out.push_back({std::string(family), "the whole set is missing"});
      // An empty set is one finding instead of one for each of its levels.
      continue;
    }
    for (int n = 1; n <= kLevelsPerSet; ++n) {
      bool have = t->find(level_key(family, n)) != nullptr;
      if (has_level(family, n) && !have) out.push_back({key_of(family, n), "missing"});
      if (!has_level(family, n) && have) out.push_back({key_of(family, n), "must not exist (purple has no level 15)"});
    }
    for (const auto& [key, rec] : t->data) {
      auto n = number_of(family, key);
      if (!n || *n < 1 || *n > kLevelsPerSet) out.push_back({key, "not a level of the " + std::string(family) + " set"});
    }
  }
  return out;
}

Findings check_record_kinds(const Catalogue& cat) {
  Findings out;
  for (const Entry& e : entries(cat)) {
    // Rainbow levels and level 25 of each set must be random; the rest must be pictures.
    bool want_random = e.family == "rainbow" || e.number == kLevelsPerSet;
    if (want_random && !e.rec->random_colors)
      out.push_back({*e.key, e.family == "rainbow" ? "every rainbow level is a random level" : "level 25 is a random level"});
    if (!want_random && e.rec->random_colors) out.push_back({*e.key, "levels 1-24 of a colour set are pictures"});
    for (std::size_t i = 0; i < e.rec->pattern.size(); ++i) {
      const PatternCell& h = e.rec->pattern[i];
      // Holes are fine in both kinds of record. A random level may not hold a colour text, and a
      // picture may not hold a generated square.
      bool wrong = e.rec->random_colors ? h.kind == PatternCell::Kind::color : h.kind == PatternCell::Kind::generated;
      if (wrong) {
        out.push_back({*e.key, e.rec->random_colors ? "a random level holds a colour text at cell " + std::to_string(i)
                                                     : "a picture holds a generated square at cell " + std::to_string(i)});
        // Reports just the first wrong cell, so a record of the wrong kind does not produce up to
        // 64 findings.
        break;
      }
    }
  }
  return out;
}

Findings check_no_greys(const Catalogue& cat) {
  Findings out;
  for (const Entry& e : entries(cat))
    for (const std::string& t : texts_of(*e.rec))
      if (is_grey(t)) out.push_back({*e.key, "grey colour " + t + " has no hue"});
  return out;
}

Findings check_min_squares(const Catalogue& cat) {
  Findings out;
  for (const Entry& e : entries(cat)) {
    int n = square_count(*e.rec);
    if (n < kMinSquares) out.push_back({*e.key, std::to_string(n) + " squares, at least 4 are needed"});
  }
  return out;
}

Findings check_max_colours(const Catalogue& cat) {
  Findings out;
  for (const Entry& e : entries(cat)) {
    std::size_t n = texts_of(*e.rec).size();
    if (n > kMaxTexts) out.push_back({*e.key, std::to_string(n) + " colour texts, at most 13"});
  }
  return out;
}

// Tests each picture against its set's limits, then tests that the set as a whole reaches them. If
// the smallest red picture had 17 squares, no single picture would be at fault, but the set would
// be reported because none has 16.
Findings check_set_ranges(const Catalogue& cat) {
  Findings out;
  // Built once outside the loop, since each set filters the same list.
  const std::vector<Entry> all = entries(cat);
  for (const SetRanges& r : kRanges) {
    std::vector<Entry> pics;
    for (const Entry& e : all)
      if (e.family == r.family && is_picture(e) && e.number != kLevelsPerSet) pics.push_back(e);
    if (pics.empty()) {
      out.push_back({std::string(r.family), "no pictures at all"});
      continue;
    }
    std::optional<Entry> fewest_sq, most_sq, fewest_col, most_col;
    // The starting values lie outside what a 64-cell board can give (0 to 64), so the first
    // picture replaces all four. As pics is not empty, the optionals hold a value by the time they
    // are dereferenced below.
    int lo_sq = 99, hi_sq = -1, lo_col = 99, hi_col = -1;
    for (const Entry& e : pics) {
      int sq = square_count(*e.rec);
      int col = static_cast<int>(texts_of(*e.rec).size());
      if (sq < r.min_squares || sq > r.max_squares)
        out.push_back({*e.key, std::to_string(sq) + " squares, " + std::string(r.family) + " pictures have " +
                                   std::to_string(r.min_squares) + "-" + std::to_string(r.max_squares)});
      if (col < r.min_colours || col > r.max_colours)
        out.push_back({*e.key, std::to_string(col) + " colour texts, " + std::string(r.family) + " pictures have " +
                                   std::to_string(r.min_colours) + "-" + std::to_string(r.max_colours)});
      // The comparison is strict, so on a tie the lowest level number stays as the one named in
      // the message.
      if (sq < lo_sq) lo_sq = sq, fewest_sq = e;
      if (sq > hi_sq) hi_sq = sq, most_sq = e;
      if (col < lo_col) lo_col = col, fewest_col = e;
      if (col > hi_col) hi_col = col, most_col = e;
    }
    auto end_missed = [&](const char* what, int want, int got, const Entry& at) {
      out.push_back({std::string(r.family), std::string("no picture has ") + std::to_string(want) + " " + what +
                                                " (the nearest is " + *at.key + " with " + std::to_string(got) + ")"});
    };
    // The test is for a different value, not just a short one: a red picture with 15 squares gives
    // its own finding above and also one here, because 15 is not 16.
    if (lo_sq != r.min_squares) end_missed("squares", r.min_squares, lo_sq, *fewest_sq);
    if (hi_sq != r.max_squares) end_missed("squares", r.max_squares, hi_sq, *most_sq);
    if (lo_col != r.min_colours) end_missed("colour texts", r.min_colours, lo_col, *fewest_col);
    if (hi_col != r.max_colours) end_missed("colour texts", r.max_colours, hi_col, *most_col);
  }
  return out;
}

// The rule holds both ways: designated pictures must fill the board and no other picture may.
Findings check_full_boards(const Catalogue& cat) {
  Findings out;
  for (const Entry& e : entries(cat)) {
    if (!is_picture(e)) continue;
    int sq = square_count(*e.rec);
    bool want = designated(kFullBoards, e.family, e.number);
    if (sq == kFullBoard && !want)
      out.push_back({*e.key, "a full board, but only " + designated_text(kFullBoards) + " may be"});
    if (sq != kFullBoard && want) out.push_back({*e.key, std::to_string(sq) + " squares, it must fill the board"});
  }
  // The loop above sees only pictures that exist, so a designated level that is absent or random
  // would pass unnoticed without this second pass.
  for (const Designated& d : kFullBoards) {
    const LevelRecord* r = record(cat, d.family, d.number);
    if (!r || r->random_colors) out.push_back({key_of(d.family, d.number), "must be a full-board picture, there is none"});
  }
  return out;
}

Findings check_single_colours(const Catalogue& cat) {
  Findings out;
  for (const Entry& e : entries(cat)) {
    if (!is_picture(e)) continue;
    std::size_t n = texts_of(*e.rec).size();
    // Like the full boards, this is tested both ways. A picture with no colour text at all is
    // reported only when it is designated, since the first test looks for exactly one.
    bool want = designated(kSingleColours, e.family, e.number);
    if (n == 1 && !want) out.push_back({*e.key, "one colour text, but only " + designated_text(kSingleColours) + " may be"});
    if (n != 1 && want) out.push_back({*e.key, std::to_string(n) + " colour texts, it must use exactly one"});
  }
  // Catches designated levels that the picture loop skipped because they have no record or are
  // random.
  for (const Designated& d : kSingleColours) {
    const LevelRecord* r = record(cat, d.family, d.number);
    if (!r || r->random_colors) out.push_back({key_of(d.family, d.number), "must be a one-colour picture, there is none"});
  }
  return out;
}

// Groups each picture's colour texts by hue. An ordinary picture needs as many hues as texts; one
// listed in kSameHue must match both of its counts exactly. Only the counts are compared, so which
// texts share a hue is not fixed by the rule.
Findings check_same_hue_pairs(const Catalogue& cat) {
  Findings out;
  for (const Entry& e : entries(cat)) {
    if (!is_picture(e)) continue;
    // Only the hue survives in play, so two texts of one hue are one colour to the player.
    std::map<float, std::vector<std::string>> by_hue;
    int texts = 0;
    for (const std::string& t : texts_of(*e.rec)) {
      if (is_grey(t)) continue;  // no hue at all: the grey rule reports it
      // Groups on exact float equality, so two texts count as one hue only when h() gives the very
      // same value. The dereference depends on the grey test above having skipped text that does
      // not parse.
      by_hue[engine::Color::from_hex(t)->h()].push_back(t);
      ++texts;
    }
    int hues = static_cast<int>(by_hue.size());
    auto special = std::find_if(kSameHue.begin(), kSameHue.end(),
                                [&](const SameHue& s) { return s.family == e.family && s.number == e.number; });
    std::string shared;
    for (const auto& [h, ts] : by_hue) {
      // A hue with one text is not shared; only larger groups reach the message, as in "a = b; c =
      // d".
      if (ts.size() < 2) continue;
      std::string group;
      for (const std::string& t : ts) group += (group.empty() ? "" : " = ") + t;
      shared += (shared.empty() ? "" : "; ") + group;
    }
    if (special == kSameHue.end()) {
      if (hues != texts) out.push_back({*e.key, "colour texts of the same hue: " + shared});
    } else if (texts != special->texts || hues != special->hues) {
      out.push_back({*e.key, std::to_string(texts) + " colour texts with " + std::to_string(hues) + " hues, it must have " +
                                 std::to_string(special->texts) + " texts with " + std::to_string(special->hues) +
                                 " hues" + (shared.empty() ? "" : " (same hue: " + shared + ")")});
    }
  }
  // A listed level that is absent or random never reaches the comparison above, so it is reported
  // here.
  for (const SameHue& s : kSameHue) {
    const LevelRecord* r = record(cat, s.family, s.number);
    if (!r || r->random_colors) out.push_back({key_of(s.family, s.number), "must be a picture with one shared hue, there is none"});
  }
  return out;
}

// Covers the 25 rainbow levels plus level 25 of each colour set, fixing the name and square count
// of each. It looks levels up by number rather than through entries(), so absent ones are noticed
// on the way.
Findings check_rainbow_boards(const Catalogue& cat) {
  Findings out;
  for (std::string_view family : kFamilies) {
    const bool rainbow = family == "rainbow";
    for (int n = 1; n <= kLevelsPerSet; ++n) {
      if (!rainbow && n != kLevelsPerSet) continue;
      std::string key = key_of(family, n);
      const LevelRecord* r = record(cat, family, n);
      if (!r) {
        out.push_back({key, "missing"});
        continue;
      }
      // Rainbow level 3 must be named "rainbow 3", while level 25 of red must be named "red
      // rainbow".
      std::string want_name = rainbow ? "rainbow " + std::to_string(n) : std::string(family) + " rainbow";
      // Level 25 of a colour set must be a full board; rainbow levels take their count from the
      // table.
      int want_squares = rainbow ? kRainbowSquares[static_cast<std::size_t>(n - 1)] : kFullBoard;
      if (!r->random_colors) out.push_back({key, "must be a random level"});
      if (r->name != want_name) out.push_back({key, "named '" + r->name + "', it must be '" + want_name + "'"});
      int sq = square_count(*r);
      if (sq != want_squares)
        out.push_back({key, std::to_string(sq) + " squares, it must have " + std::to_string(want_squares)});
    }
  }
  return out;
}

namespace {
// The values index the marks array, kMarkText and the want array in check_names, so all of them
// must keep this order. kMarkCount stays last because it gives the array sizes.
enum Mark { kCapitals, kBang, kColon, kSlash, kMarkCount };

// The reason a picture name breaks the name rules, or nothing; `marks` gets its specials.
std::optional<std::string> name_fault(const std::string& name, std::array<bool, kMarkCount>& marks) {
  // Cleared first, so marks left by an earlier name cannot leak in. After a fault the marks may be
  // only partly filled and should not be used.
  marks = {};
  if (static_cast<int>(name.size()) < kMinName || static_cast<int>(name.size()) > kMaxName)
    return std::to_string(name.size()) + " characters, names have 2-23";
  int words = 1;
  for (std::size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    if (c == ' ') {
      // Rejects leading, trailing and double spaces. The end test comes before name[i + 1] is
      // read, and it lets the word count be simply one more than the number of spaces.
      if (i == 0 || i + 1 == name.size() || name[i + 1] == ' ') return std::string("words are separated by single spaces");
      ++words;
    } else if (c >= 'A' && c <= 'Z') {
      marks[kCapitals] = true;
    } else if (c == '!') {
      marks[kBang] = true;
    } else if (c == ':') {
      marks[kColon] = true;
    } else if (c == '/') {
      marks[kSlash] = true;
    } else if (c < 'a' || c > 'z') {
      return "'" + std::string(1, c) + "' is not allowed, names use letters a-z and spaces";
    }
  }
  if (words > kMaxWords) return std::to_string(words) + " words, names have 1-4";
  // Several marks of one kind are fine, so "AB" passes here, but "A!" has two kinds and fails.
  if (std::count(marks.begin(), marks.end(), true) > 1) return std::string("mixes capitals, '!', ':' or '/': a special name has one kind");
  return std::nullopt;
}
}  // namespace

// Works in two stages: each picture's name is tested alone, then the special names are counted per
// set and kind and compared with kSpecial.
Findings check_names(const Catalogue& cat) {
  Findings out;
  const std::vector<Entry> all = entries(cat);
  std::map<std::string_view, std::array<std::vector<Entry>, kMarkCount>> special;
  for (const Entry& e : all) {
    if (!is_picture(e)) continue;
    std::array<bool, kMarkCount> marks{};
    if (auto fault = name_fault(e.rec->name, marks)) {
      out.push_back({*e.key, "name '" + e.rec->name + "': " + *fault});
      // A faulty name is left out of the special counts, so it can also make its set come up short
      // below.
      continue;
    }
    for (int m = 0; m < kMarkCount; ++m)
      if (marks[static_cast<std::size_t>(m)]) special[e.family][static_cast<std::size_t>(m)].push_back(e);
  }
  static constexpr std::array<std::string_view, kMarkCount> kMarkText{"capital letters", "'!'", "':'", "'/'"};
  for (const SpecialCounts& s : kSpecial) {
    const std::array<int, kMarkCount> want{s.capitals, s.bang, s.colon, s.slash};
    for (std::size_t m = 0; m < kMarkCount; ++m) {
      // The lookup creates empty lists for a set with no special names, so its count reads as 0
      // instead of needing a separate case.
      const std::vector<Entry>& have = special[s.family][m];
      if (static_cast<int>(have.size()) != want[m])
        out.push_back({std::string(s.family), std::to_string(have.size()) + " names with " + std::string(kMarkText[m]) +
                                                  ", it needs " + std::to_string(want[m]) + ": " + list_levels(have)});
    }
  }
  return out;
}

Findings check_shared_name(const Catalogue& cat) {
  // Unpacks the array into exactly two names; adding a third entry to kSharedName would stop this
  // from compiling.
  const auto [first, second] = kSharedName;
  const std::string first_key = key_of(first.family, first.number), second_key = key_of(second.family, second.number);
  const LevelRecord* a = record(cat, first.family, first.number);
  const LevelRecord* b = record(cat, second.family, second.number);
  if (!a || !b) {
    Findings out;
    // Each absent level is reported separately, and comparing names waits until both records
    // exist.
    if (!a) out.push_back({first_key, "missing, it shares its name with " + second_key});
    if (!b) out.push_back({second_key, "missing, it shares its name with " + first_key});
    return out;
  }
  if (a->name == b->name) return {};
  return {{first_key, "named '" + a->name + "' but " + second_key + " is '" + b->name + "': they share a name"}};
}

// Lists the levels whose place is tied to a rule by number, with the reason, so it stays in step
// with the tables the checks use. Here kRanges only supplies the seven colour sets, each with its
// random level 25; rainbow is not included.
std::vector<FixedPlace> fixed_places() {
  std::vector<FixedPlace> out;
  for (const Designated& d : kFullBoards) out.push_back({d.family, d.number, "full board"});
  for (const Designated& d : kSingleColours) out.push_back({d.family, d.number, "single colour"});
  for (const SameHue& s : kSameHue) out.push_back({s.family, s.number, "same-hue pair"});
  for (const Designated& d : kSharedName) out.push_back({d.family, d.number, "shared name"});
  for (const SetRanges& r : kRanges) out.push_back({r.family, kLevelsPerSet, "random"});
  return out;
}

std::span<const NamedCheck> all_checks() {
  // Static storage keeps the returned span valid after the function ends. A new check has to be
  // added here to be part of the list.
  static constexpr NamedCheck kChecks[] = {
      {"level numbers per set", check_level_numbers},
      {"kinds of records", check_record_kinds},
      {"no greys", check_no_greys},
      {"at least 4 squares", check_min_squares},
      {"at most 13 colour texts", check_max_colours},
      {"squares and colours per set", check_set_ranges},
      {"full boards", check_full_boards},
      {"single-colour pictures", check_single_colours},
      {"same-hue pairs", check_same_hue_pairs},
      {"level 25 and rainbow boards", check_rainbow_boards},
      {"names", check_names},
      {"purple 10 and red 17 share a name", check_shared_name},
  };
  return kChecks;
}

// Writes one indented line per finding, and gives an empty string when there are none.
std::string describe(const Findings& findings) {
  std::ostringstream os;
  for (const Finding& f : findings) os << "  " << f.where << ": " << f.reason << "\n";
  return os.str();
}

// GoogleTest finds this function by argument-dependent lookup and uses it to print a finding in a
// failed assertion, so its name and signature must stay as they are.
void PrintTo(const Finding& f, std::ostream* os) { *os << f.where << ": " << f.reason; }

}  // namespace game
