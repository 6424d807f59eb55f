/*
 * Measures the levels of a catalogue, judges its pictures against the drawing thresholds and
 * renders the findings as text or JSON. build_report drives the work: measure_level turns each
 * record into a LevelMeasure, taking the colours in play from drawn_colours, and later passes over
 * that list mark exceptions, judge colours, compare outlines and rank each set's climb. The passes
 * depend on their order, because exceptions must be marked before colours are judged, and the
 * outline pass holds pointers into a list that must no longer grow. only_sets and propose_order
 * derive new values from a finished Report, and the text and JSON writers only read it.
 */
#include "report.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "game/colors/colormap.hpp"
#include "game/levels/catalogue_check.hpp"
#include "game/levels/limits.hpp"

namespace level_report {

using engine::Color;
using game::PatternCell;
using game::LevelRecord;

namespace {

std::string name_of(const LevelMeasure& m) { return m.where() + " " + m.name; }

std::string vision_words(Vision v) {
  switch (v) {
    case Vision::normal: return "to normal vision";
    case Vision::deuteranopia: return "under deuteranopia";
    case Vision::protanopia: return "under protanopia";
  }
  // With no default case above, compilers can warn when an enumerator is left out; a value not
  // listed gives an empty phrase.
  return "";
}

double threshold(Vision v) { return v == Vision::normal ? kMinNormal : kMinDichromat; }

// The level's value on the ramp: a board is as hard as it is big and as it is colourful.
double busyness(const LevelMeasure& m) { return static_cast<double>(m.squares) * m.colours; }

// Carriage returns go too, so lines with CRLF endings parse like the others. A newline is not
// trimmed, and table_text relies on that.
std::string trim_end(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return std::string(s);
}

// Widths count bytes. Text already at the width or over it is returned whole, so a long name
// pushes the later columns of its row to the right instead of being cut.
std::string pad(std::string s, std::size_t w, bool right = false) {
  if (s.size() >= w) return s;
  return right ? std::string(w - s.size(), ' ') + s : s + std::string(w - s.size(), ' ');
}

}  // namespace

// Clamping comes before rounding, so a channel pushed past either end lands on 0 or 255. For
// example 0.5 becomes 127.5, rounds to 128 and returns as 128/255. Alpha is set to 1 whatever came
// in.
Color to_8bit(Color c) {
  auto q = [](float v) { return static_cast<float>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)) / 255.0f; };
  return {q(c.r), q(c.g), q(c.b), 1.0f};
}

Rgb rgb_of(Color c) { return {c.r, c.g, c.b}; }

// For a picture the result has one entry for each present cell and none for the gaps, so it is
// indexed by counting present cells and not by cell number.
std::vector<Color> drawn_colours(const LevelRecord& r, std::string_view family) {
  std::vector<Color> out;
  if (r.random_colors) {
    const game::ColorFamily* f = game::color_family(family);
    // A family without a ColorFamily entry draws from the whole hue circle, 0 to 360.
    out = game::spaced_colors(f ? f->hue_range : std::array<int, 2>{0, 360}, game::square_count(r), game::kMixColor);
  } else {
    for (const PatternCell& h : r.pattern)
      if (h.present()) out.push_back(game::RandomColor::rand_color_mix(game::color_from_text(h.color), game::kMixColor));
  }
  // Rounding is the last step for both kinds of level, so colours are compared and counted as the
  // values a screen can show.
  for (Color& c : out) c = to_8bit(c);
  return out;
}

// The test is strict: a pair exactly 10 apart passes for normal vision. Random levels and pictures
// without a pair never count as too close. The excepted flag is not looked at here, so callers
// must weigh it themselves.
bool LevelMeasure::too_close(Vision v) const {
  const auto& c = under(v);
  return picture && c && c->delta_e < threshold(v);
}

std::string LevelMeasure::where() const { return family + " " + std::to_string(number); }

LevelMeasure measure_level(std::string_view family, int number, const LevelRecord& r) {
  LevelMeasure m;
  m.family = std::string(family);
  m.number = number;
  m.name = r.name;
  m.picture = !r.random_colors;
  m.squares = game::square_count(r);
  const std::vector<Color> drawn = drawn_colours(r, family);
  std::vector<std::pair<Rgb, std::string>> distinct;  // each colour once, with the first text that gives it
  std::set<std::string> seen;
  // Walks through drawn, which skips empty cells, while k walks through all the cells. It may
  // advance only after the present() test, and the two stay in step only while drawn has an entry
  // for each present cell.
  std::size_t next = 0;
  for (std::size_t k = 0; k < r.pattern.size(); ++k) {
    const PatternCell& h = r.pattern[k];
    if (!h.present()) continue;
    // The one is widened to 64 bits before the shift because k can pass the width of an int. A
    // pattern may hold at most 64 cells, as a shift by 64 is undefined.
    m.shape |= std::uint64_t{1} << k;
    const Color c = drawn[next++];
    std::string hex = c.to_hex();
    // Colours are told apart by the hex of what is drawn, not by their text. Two texts that come
    // out as the same hex count as one colour, and the first text stands for both in messages.
    if (seen.insert(hex).second) distinct.emplace_back(rgb_of(c), m.picture ? h.color : hex);
  }
  m.colours = static_cast<int>(distinct.size());
  // The distinct colours are fixed before any simulation, so two colours that merge under a
  // dichromacy still form a pair, with a distance near 0, and the colour count is the same for
  // each vision.
  for (Vision v : kVisions) {
    std::vector<Lab> labs;
    for (const auto& [rgb, text] : distinct) labs.push_back(lab_of(simulate(rgb, v)));
    // A reference into the measure itself: with fewer than two colours the loops below never
    // assign it and it stays empty. The index needs the Vision values to be 0 to 2.
    std::optional<ClosestPair>& best = m.closest[static_cast<std::size_t>(v)];
    for (std::size_t i = 0; i < labs.size(); ++i)
      for (std::size_t j = i + 1; j < labs.size(); ++j) {
        double d = ciede2000(labs[i], labs[j]);
        // Only a strictly smaller distance replaces the best, so among equal pairs the first in
        // cell order is kept and repeated runs name the same colours.
        if (!best || d < best->delta_e) best = ClosestPair{d, distinct[i].second, distinct[j].second};
      }
  }
  return m;
}

// A faulty line adds one error and is dropped, and parsing goes on, so one run can report the
// faults of several lines and still return the good entries.
ExceptionFile parse_exceptions(std::string_view text, std::string_view label) {
  ExceptionFile out;
  std::map<std::pair<std::string, int>, int> first_line;
  int line_no = 0;
  // The end is included so that a last line without a newline is handled like the rest. In text
  // that ends with a newline this gives one more, empty line, which is skipped as blank. Setting
  // start to one past the size then ends the loop.
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t nl = text.find('\n', start);
    if (nl == std::string_view::npos) nl = text.size();
    // A copy that must live through the whole iteration: rest, family and number are all views
    // into it.
    const std::string line = trim_end(text.substr(start, nl - start));
    start = nl + 1;
    ++line_no;
    std::string_view rest = line;
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    if (rest.empty() || rest.front() == '#') continue;
    auto error = [&](const std::string& what) {
      out.errors.push_back(std::string(label) + ":" + std::to_string(line_no) + ": " + what);
    };
    // Takes the next word and also the blanks after it. After two calls rest is therefore the
    // reason with its inner spaces kept, or empty if the line gave none. Called on an empty rest
    // it returns an empty word.
    auto word = [&rest] {
      std::size_t end = rest.find_first_of(" \t");
      std::string_view w = rest.substr(0, end);
      rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
      while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
      return w;
    };
    const std::string_view family = word();
    const std::string_view number = word();
    if (family == "rainbow" || std::find(game::kFamilies.begin(), game::kFamilies.end(), family) == game::kFamilies.end()) {
      error("'" + std::string(family) + "' is not a set with pictures (red, orange, yellow, green, blue, purple, pink)");
      continue;
    }
    int n = 0;
    auto [p, ec] = std::from_chars(number.data(), number.data() + number.size(), n);
    // from_chars stops at the first character it cannot use, so "7x" is caught by comparing p with
    // the end. The leading zero test refuses "07", which would otherwise read as 7, and it comes
    // after the empty test because front() needs a character. The set's last number is refused as
    // well.
    if (number.empty() || ec != std::errc{} || p != number.data() + number.size() || n < 1 || n >= game::kLevelsPerSet ||
        number.front() == '0') {
      error("'" + std::string(number) + "' is not a picture's level number (1 to " + std::to_string(game::kLevelsPerSet - 1) + ")");
      continue;
    }
    if (rest.empty()) {
      error(std::string(family) + " " + std::to_string(n) + " needs a reason after its number");
      continue;
    }
    // emplace leaves an existing key alone, so a third listing still cites the first line. Lines
    // refused above never get here and do not count as a first listing.
    auto [it, fresh] = first_line.emplace(std::pair{std::string(family), n}, line_no);
    if (!fresh) {
      error(std::string(family) + " " + std::to_string(n) + " is listed twice (first at line " +
            std::to_string(it->second) + ")");
      continue;
    }
    out.entries.push_back({std::string(family), n, std::string(rest), line_no});
  }
  return out;
}

std::optional<ExceptionFile> read_exceptions(const std::string& path) {
  // Binary mode passes the bytes through unchanged; trim_end deals with any carriage returns. A
  // file that opens but is empty gives an ExceptionFile without entries, not nullopt.
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return parse_exceptions(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), path);
}

Report build_report(const game::Catalogue& cat, const std::vector<ColourException>& exceptions) {
  Report rep;
  for (std::string_view family : game::kFamilies) {
    const game::LevelTable* t = cat.table(family);
    // A missing table or level is skipped without a problem, so the list can have gaps and must be
    // searched by family and number, not indexed.
    for (int n = 1; n <= game::kLevelsPerSet; ++n)
      if (const LevelRecord* r = t ? t->find(game::level_key(family, n)) : nullptr)
        rep.levels.push_back(measure_level(family, n, *r));
  }

  // Runs before the colour pass, which reads excepted. An entry that matches no measured level, or
  // matches a random one, becomes a problem instead of being ignored.
  for (const ColourException& e : exceptions) {
    auto it = std::find_if(rep.levels.begin(), rep.levels.end(),
                           [&](const LevelMeasure& m) { return m.family == e.family && m.number == e.number; });
    const std::string where = e.family + " " + std::to_string(e.number);
    if (it == rep.levels.end() || !it->picture) {
      rep.problems.push_back({e.family, where, "is in the exceptions list, but it is no picture"});
      continue;
    }
    it->excepted = true;
  }

  for (const LevelMeasure& m : rep.levels) {
    if (!m.picture) continue;
    // Set even for an excepted picture, so that an exception whose colours now pass under all the
    // visions can be told from one still needed. Each failing vision adds its own problem, so one
    // picture can appear several times.
    bool any = false;
    for (Vision v : kVisions) {
      if (!m.too_close(v)) continue;
      any = true;
      if (m.excepted) continue;
      // too_close has just returned true, which means that a pair exists for this vision.
      const ClosestPair& c = *m.under(v);
      rep.problems.push_back({m.family, name_of(m),
                              "closest colours " + cut(c.delta_e, 1) + " apart " + vision_words(v) + " (at least " +
                                  cut(threshold(v), 0) + "): " + c.first + " and " + c.second});
    }
    if (m.excepted && !any)
      rep.notes.push_back({m.family, name_of(m), "keeps every colour threshold: its line in the exceptions list can go"});
  }

  // Every picture against every other, in any set; a full board has nothing but its size
  // in common with another, so full boards are left out.
  std::vector<LevelMeasure*> outlines;
  // These pointers stay valid only while rep.levels does not change size, so nothing may be added
  // to it from here on.
  for (LevelMeasure& m : rep.levels)
    if (m.picture && !m.full_board()) outlines.push_back(&m);
  // Each pair is visited once, which is why both sides are updated. If two outlines of 20 and 19
  // squares share 19, the union is 20 and the overlap 0.95, enough to be listed.
  for (std::size_t i = 0; i < outlines.size(); ++i) {
    for (std::size_t j = i + 1; j < outlines.size(); ++j) {
      LevelMeasure& a = *outlines[i];
      LevelMeasure& b = *outlines[j];
      const double iou = intersection_over_union(a.shape, b.shape);
      // The empty test lets the first partner in even at an overlap of 0. After that only a larger
      // overlap replaces it, so ties keep the earlier partner.
      if (a.alike.empty() || iou > a.alike_iou) a.alike = name_of(b), a.alike_iou = iou;
      if (b.alike.empty() || iou > b.alike_iou) b.alike = name_of(a), b.alike_iou = iou;
      // Reaching the limit is already a problem here, unlike the colour thresholds, where an equal
      // value passes.
      if (iou < kMaxOverlap) continue;
      rep.overlaps.push_back({a.family, b.family, name_of(a), name_of(b), iou});
      // The second family is stored too, so that only_sets finds the problem from either side.
      rep.problems.push_back({a.family, name_of(a) + " / " + name_of(b),
                              "the outlines share " + cut(iou, 2) + " of their squares (under " + cut(kMaxOverlap, 1) +
                                  " wanted)",
                              b.family});
    }
  }

  for (std::string_view family : game::kFamilies) {
    std::vector<const LevelMeasure*> set, pictures;
    for (const LevelMeasure& m : rep.levels) {
      if (m.family != family) continue;
      set.push_back(&m);
      if (m.picture) pictures.push_back(&m);
    }
    // The pictures make a hue set's ramp (its level 25 is always the full random board);
    // the rainbow set has random levels only, and they are its ramp.
    const std::vector<const LevelMeasure*>& over = pictures.empty() ? set : pictures;
    std::vector<double> numbers, busy;
    for (const LevelMeasure* m : over) {
      numbers.push_back(m->number);
      busy.push_back(busyness(*m));
    }
    // Spearman compares ranks, so only the order of the busyness values matters and not their
    // size. A family without levels still gets a Ramp, with a count of 0.
    Ramp ramp{std::string(family), static_cast<int>(over.size()), spearman(numbers, busy)};
    if (!ramp.rho)
      rep.problems.push_back({ramp.family, ramp.family, "no ramp: fewer than two levels, or all equally busy"});
    else if (*ramp.rho < kMinRamp)
      rep.problems.push_back({ramp.family, ramp.family,
                              "ramp " + cut(*ramp.rho, 2) + ": squares x colours climb too little with the level number (at least " +
                                  cut(kMinRamp, 1) + ")"});
    rep.ramps.push_back(std::move(ramp));
  }
  return rep;
}

// Filters without measuring again, so a kept picture may still name a look-alike from a set left
// out. An overlap between two sets stays if either one is asked for. An empty list of families
// gives an empty report, which has no problems either.
Report only_sets(const Report& report, const std::vector<std::string>& families) {
  auto in = [&](std::string_view f) { return std::find(families.begin(), families.end(), f) != families.end(); };
  auto about = [&](const Problem& p) { return in(p.family) || in(p.other_family); };
  Report out;
  std::copy_if(report.levels.begin(), report.levels.end(), std::back_inserter(out.levels),
               [&](const LevelMeasure& m) { return in(m.family); });
  std::copy_if(report.ramps.begin(), report.ramps.end(), std::back_inserter(out.ramps),
               [&](const Ramp& r) { return in(r.family); });
  std::copy_if(report.overlaps.begin(), report.overlaps.end(), std::back_inserter(out.overlaps),
               [&](const Overlap& o) { return in(o.first_family) || in(o.second_family); });
  std::copy_if(report.problems.begin(), report.problems.end(), std::back_inserter(out.problems), about);
  std::copy_if(report.notes.begin(), report.notes.end(), std::back_inserter(out.notes), about);
  return out;
}

Proposal propose_order(const Report& report, std::string_view family) {
  Proposal out{std::string(family), {}, std::nullopt};
  // Held in a local declared before groups, because the keys there are views of the kind names
  // found in it.
  const std::vector<game::FixedPlace> fixed = game::fixed_places();
  // Places by kind: a fixed kind's places, or "" for the places any other picture may take.
  std::map<std::string_view, std::vector<const LevelMeasure*>> groups;
  for (const LevelMeasure& m : report.levels) {
    if (m.family != family || !m.picture) continue;
    auto f = std::find_if(fixed.begin(), fixed.end(),
                          [&](const game::FixedPlace& p) { return p.family == family && p.number == m.number; });
    groups[f == fixed.end() ? std::string_view{} : f->kind].push_back(&m);
  }
  std::vector<double> numbers, busy;
  for (auto& [kind, members] : groups) {
    // Pictures trade places only within their group. If places 3, 8 and 12 hold pictures of
    // busyness 90, 40 and 60, the sorted members are 8, 12 and 3, which gives the pairs (3, 8),
    // (8, 12) and (12, 3). The stable sort keeps equally busy pictures in their present order.
    std::vector<int> places;
    for (const LevelMeasure* m : members) places.push_back(m->number);
    std::sort(places.begin(), places.end());
    // Within its places, the calmer a picture, the earlier it comes: that order climbs the most.
    std::stable_sort(members.begin(), members.end(),
                     [](const LevelMeasure* a, const LevelMeasure* b) { return busyness(*a) < busyness(*b); });
    for (std::size_t i = 0; i < places.size(); ++i) {
      out.order.emplace_back(places[i], members[i]->number);
      numbers.push_back(places[i]);
      busy.push_back(busyness(*members[i]));
    }
  }
  // The pairs were added group by group, and this puts them in order of new level number. numbers
  // and busy can stay as they are, since they are matched by index.
  std::sort(out.order.begin(), out.order.end());
  out.rho = spearman(numbers, busy);
  return out;
}

std::string cut(double v, int places) {
  const double scale = std::pow(10.0, places);
  // The small nudge keeps a value such as 0.29, stored a hair under, from printing 0.28.
  const double t = std::floor(v * scale + 1e-9) / scale;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*f", places, t == 0 ? 0.0 : t);
  return buf;
}

std::string table_text(const Report& report) {
  std::string s = pad("set", 8) + pad("no", 3, true) + "  " + pad("name", 24) + pad("squares", 8, true) +
                  pad("colours", 8, true) + pad("normal", 9, true) + pad("deuter", 9, true) + pad("protan", 9, true) +
                  "  most alike outline\n";
  for (const LevelMeasure& m : report.levels) {
    s += pad(m.family, 8) + pad(std::to_string(m.number), 3, true) + "  " + pad(m.name, 24) +
         pad(std::to_string(m.squares), 8, true) + pad(std::to_string(m.colours), 8, true);
    for (Vision v : kVisions) {
      const auto& c = m.under(v);
      std::string cell = c ? cut(c->delta_e, 1) : "-";
      // A mark or a space is added in each case, so the digits of the right-aligned column line up
      // whether or not a threshold is broken.
      cell += m.too_close(v) ? (m.excepted ? "~" : "!") : " ";
      s += pad(cell, 9, true);
    }
    s += "  ";
    // The order of the tests matters: a random level is named as such even when it fills the
    // board. A picture that was compared with no other leaves the column blank.
    if (!m.picture)
      s += "(random level: not judged)";
    else if (m.full_board())
      s += "(full board)";
    else if (!m.alike.empty())
      s += m.alike + " " + cut(m.alike_iou, 2) + (m.alike_iou >= kMaxOverlap ? "!" : "");
    // This trims the whole text so far, but earlier rows end in a newline, where trim_end stops,
    // so only the current row loses its trailing blanks.
    s = trim_end(s) + "\n";
  }
  s += "closest pair: CIEDE2000 of the two closest different colours in play; ! breaks a threshold "
       "(normal " + cut(kMinNormal, 0) + ", deuteranopia and protanopia " + cut(kMinDichromat, 0) +
       ", outline overlap " + cut(kMaxOverlap, 1) + "), ~ under it but in the exceptions list\n";
  return s;
}

std::string ramps_text(const Report& report) {
  std::string s;
  for (const Ramp& r : report.ramps) {
    std::string value = r.rho ? cut(*r.rho, 2) : "none";
    // The same test as in build_report, so a ramp is marked exactly when it has a problem there.
    // The empty check must come first, before the value is read.
    bool bad = !r.rho || *r.rho < kMinRamp;
    s += "ramp " + pad(r.family, 8) + pad(value, 6, true) + (bad ? "!" : " ") + "  over " + std::to_string(r.levels) +
         " levels (Spearman of squares x colours against the level number, at least " + cut(kMinRamp, 1) + ")\n";
  }
  return s;
}

// Notes carry a prefix and come first, problems are indented. The result is empty when the report
// has neither.
std::string problems_text(const Report& report) {
  std::string s;
  for (const Problem& n : report.notes) s += "note: " + n.where + ": " + n.what + "\n";
  for (const Problem& p : report.problems) s += "  " + p.where + ": " + p.what + "\n";
  return s;
}

std::string proposal_text(const Report& report, const Proposal& p) {
  std::string s = p.family + ": a climbing order keeping the fixed places, ramp " + (p.rho ? cut(*p.rho, 2) : "none") +
                  "\n";
  for (const auto& [to, from] : p.order) {
    const int source = from;  // clang before 16 cannot capture a structured binding
    // Looked up by the current number, so each row shows the picture that would move into the
    // place on its left.
    auto m = std::find_if(report.levels.begin(), report.levels.end(),
                          [&](const LevelMeasure& l) { return l.family == p.family && l.number == source; });
    // A pair whose level is not in this report is left out, as happens when the report was
    // narrowed to other sets.
    if (m == report.levels.end()) continue;
    s += "  " + pad(std::to_string(to), 2, true) + " <- " + pad(std::to_string(from), 2, true) + " " + pad(m->name, 24) +
         pad(std::to_string(m->squares), 3, true) + " x " + std::to_string(m->colours) + (to == from ? "" : "  (moves)") +
         "\n";
  }
  return s;
}

nlohmann::ordered_json report_json(const Report& report, const std::vector<Proposal>& proposals) {
  using nlohmann::ordered_json;
  ordered_json levels = ordered_json::array();
  for (const LevelMeasure& m : report.levels) {
    ordered_json closest = ordered_json::object();
    for (Vision v : kVisions) {
      const auto& c = m.under(v);
      // A vision without a pair gets null, so its key is still present. The two colour texts
      // become an array, because the library makes an object only from a list of name and value
      // pairs. The distance is written in full, not cut as in the table.
      closest[vision_name(v)] = c ? ordered_json{{"delta_e", c->delta_e}, {"colours", {c->first, c->second}}} : ordered_json();
    }
    levels.push_back({{"set", m.family},
                      {"level", m.number},
                      {"name", m.name},
                      {"picture", m.picture},
                      {"squares", m.squares},
                      {"colours", m.colours},
                      {"closest", std::move(closest)},
                      {"most_alike", m.alike.empty() ? ordered_json() : ordered_json{{"level", m.alike}, {"iou", m.alike_iou}}},
                      {"excepted", m.excepted}});
  }
  ordered_json ramps = ordered_json::array();
  for (const Ramp& r : report.ramps)
    ramps.push_back({{"set", r.family}, {"levels", r.levels}, {"spearman", r.rho ? ordered_json(*r.rho) : ordered_json()}});
  ordered_json overlaps = ordered_json::array();
  for (const Overlap& o : report.overlaps) overlaps.push_back({{"first", o.first}, {"second", o.second}, {"iou", o.iou}});
  // Shared by problems and notes. The second family is not written as a field of its own; for an
  // overlap, where names both pictures.
  auto listed = [](const std::vector<Problem>& ps) {
    ordered_json a = ordered_json::array();
    for (const Problem& p : ps) a.push_back({{"set", p.family}, {"where", p.where}, {"what", p.what}});
    return a;
  };
  ordered_json orders = ordered_json::array();
  for (const Proposal& p : proposals) {
    ordered_json moves = ordered_json::array();
    for (const auto& [to, from] : p.order) moves.push_back({{"level", to}, {"now", from}});
    orders.push_back({{"set", p.family}, {"spearman", p.rho ? ordered_json(*p.rho) : ordered_json()}, {"order", moves}});
  }
  // ok depends on the problems alone, so notes leave it true, and for a narrowed report it speaks
  // only for the sets kept.
  ordered_json out{{"thresholds",
                    {{"normal", kMinNormal}, {"deuteranopia", kMinDichromat}, {"protanopia", kMinDichromat},
                     {"ramp", kMinRamp}, {"overlap", kMaxOverlap}}},
                   {"levels", std::move(levels)},
                   {"ramps", std::move(ramps)},
                   {"overlaps", std::move(overlaps)},
                   {"problems", listed(report.problems)},
                   {"notes", listed(report.notes)},
                   {"ok", report.problems.empty()}};
  // The key is absent, not an empty array, when no proposals were passed in.
  if (!proposals.empty()) out["proposals"] = std::move(orders);
  return out;
}

}  // namespace level_report
