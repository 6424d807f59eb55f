// level_sheet [--dir DIR] [--vision VISION] SET OUT.png [more sets...]
// Draws the 25 boards of each set (5 x 5) in the colours of play, for judging the
// pictures at a glance while redrawing them. Every square takes the colour the game's
// own board gives it (a picture colour keeps only its hue, softened to pastel; a random
// level spreads the set's evenly spaced palette over its squares, in a fixed shuffle so
// that sheets repeat). Under each board: its number and name, then its squares, colours
// in play and the closest two colours' CIEDE2000 to normal vision / deuteranopia /
// protanopia, in red where they break a drawing threshold, and any near copy of its
// outline. --vision draws the whole sheet as a deuteranope or a protanope sees it.
// Without --dir the sheet shows the catalogue embedded in this build; with it, the files
// of DIR as they are.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.hpp"
#include "engine/core/resources.hpp"
#include "engine/io/png.hpp"
#include "game/assets.hpp"
#include "game/levels/catalogue.hpp"
#include "game/levels/catalogue_load.hpp"
#include "game/levels/limits.hpp"
#include "report.hpp"

namespace {

using engine::Color;
using level_report::Vision;

// Proportions of the game's board: a square fills nine tenths of its cell.
constexpr int kCell = 36, kGap = 4, kPad = 12;
constexpr int kBoard = 8 * kCell + 7 * kGap + 2 * kPad;
constexpr int kLabel = 62, kMargin = 26, kTitle = 100;
constexpr int kSlotW = kBoard, kSlotH = kBoard + kLabel;
constexpr int kSheetW = 5 * kSlotW + 6 * kMargin;
constexpr int kSetH = kTitle + 5 * kSlotH + 5 * kMargin;

const Color kPaper = Color::hex("#f8f4ee");
const Color kBoardColour = Color::hex("#efe4f7");  // the game screen's board panel
const Color kMissingBoard = Color::hex("#f4f0f6");
const Color kInk = Color::hex("#5b5366");    // 6.7 : 1 on the paper
const Color kSoftInk = Color::hex("#6e6580");  // 5.0 : 1
const Color kAlarm = Color::hex("#b3261e");    // 6.0 : 1

struct Canvas {
  int w, h;
  std::vector<unsigned char> px;
  Canvas(int w_, int h_, Color fill) : w(w_), h(h_), px(static_cast<std::size_t>(w_) * h_ * 4) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) blend(x, y, fill, 1);
  }
  void blend(int x, int y, Color c, float a) {
    if (x < 0 || y < 0 || x >= w || y >= h || a <= 0) return;
    unsigned char* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
    auto mix = [a](unsigned char dst, float src) {
      float v = dst / 255.0f * (1 - a) + src * a;
      return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    p[0] = mix(p[0], c.r);
    p[1] = mix(p[1], c.g);
    p[2] = mix(p[2], c.b);
    p[3] = 255;
  }
  // A rounded rectangle with smooth edges (coverage from the distance to its outline).
  void rounded(float x, float y, float rw, float rh, float radius, Color c) {
    float cx = x + rw / 2, cy = y + rh / 2, hx = rw / 2 - radius, hy = rh / 2 - radius;
    for (int py = static_cast<int>(y) - 1; py <= static_cast<int>(y + rh) + 1; ++py) {
      for (int px_ = static_cast<int>(x) - 1; px_ <= static_cast<int>(x + rw) + 1; ++px_) {
        float dx = std::max(std::abs(px_ + 0.5f - cx) - hx, 0.0f);
        float dy = std::max(std::abs(py + 0.5f - cy) - hy, 0.0f);
        float d = std::sqrt(dx * dx + dy * dy) - radius;
        blend(px_, py, c, std::clamp(0.5f - d, 0.0f, 1.0f));
      }
    }
  }
};

struct Fonts {
  TTF_Font* label = nullptr;
  TTF_Font* small = nullptr;
  TTF_Font* title = nullptr;
};

// A run of text in one colour; a line is a few of them, centred as a whole.
struct Run {
  std::string text;
  Color colour;
};

int text_width(TTF_Font* font, const std::string& s) {
  int tw = 0, th = 0;
  TTF_SizeUTF8(font, s.c_str(), &tw, &th);
  return tw;
}

void draw_runs(Canvas& cv, TTF_Font* font, const std::vector<Run>& runs, int centre_x, int y) {
  int total = 0;
  for (const Run& r : runs) total += text_width(font, r.text);
  int x = centre_x - total / 2;
  for (const Run& r : runs) {
    if (r.text.empty()) continue;
    SDL_Color sc{static_cast<Uint8>(r.colour.r * 255), static_cast<Uint8>(r.colour.g * 255),
                 static_cast<Uint8>(r.colour.b * 255), 255};
    SDL_Surface* raw = TTF_RenderUTF8_Blended(font, r.text.c_str(), sc);
    if (!raw) continue;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!rgba) continue;
    for (int j = 0; j < rgba->h; ++j) {
      const unsigned char* row = static_cast<const unsigned char*>(rgba->pixels) + j * rgba->pitch;
      for (int i = 0; i < rgba->w; ++i) {
        const unsigned char* p = row + i * 4;
        cv.blend(x + i, y + j, {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f}, p[3] / 255.0f);
      }
    }
    x += rgba->w;
    SDL_FreeSurface(rgba);
  }
}

// The name line shrinks to the small font when it would not fit under the board.
void draw_label(Canvas& cv, const Fonts& fonts, const std::string& s, int centre_x, int y, Color c) {
  TTF_Font* font = text_width(fonts.label, s) > kBoard ? fonts.small : fonts.label;
  draw_runs(cv, font, {{s, c}}, centre_x, y);
}

Color seen_as(Color c, Vision v) {
  level_report::Rgb s = level_report::simulate(level_report::rgb_of(c), v);
  return {static_cast<float>(s.r), static_cast<float>(s.g), static_cast<float>(s.b), 1};
}

// Squares, colours, the three closest pairs, and a near copy of the outline if any.
std::vector<Run> stats_line(const level_report::LevelMeasure& m) {
  std::vector<Run> runs{{std::to_string(m.squares) + " sq  " + std::to_string(m.colours) + " col  dE ", kSoftInk}};
  if (!m.picture) {
    runs.push_back({"random", kSoftInk});
    return runs;
  }
  bool first = true;
  for (Vision v : level_report::kVisions) {
    const auto& c = m.under(v);
    if (!first) runs.push_back({" / ", kSoftInk});
    first = false;
    runs.push_back({c ? level_report::cut(c->delta_e, 1) : "-", m.too_close(v) ? (m.excepted ? kInk : kAlarm) : kSoftInk});
  }
  if (!m.alike.empty() && m.alike_iou >= level_report::kMaxOverlap)
    runs.push_back({"  like " + m.alike.substr(0, m.alike.find(' ', m.alike.find(' ') + 1)), kAlarm});
  return runs;
}

void draw_board(Canvas& cv, const Fonts& fonts, const game::LevelRecord* rec, const level_report::LevelMeasure* m,
                std::string_view family, int n, Vision vision, int x, int y) {
  cv.rounded(static_cast<float>(x), static_cast<float>(y), kBoard, kBoard, 18,
             seen_as(rec ? kBoardColour : kMissingBoard, vision));
  const int mid = x + kBoard / 2;
  draw_label(cv, fonts, std::to_string(n) + "   " + (rec ? rec->name : std::string("(no level)")), mid,
             y + kBoard + 6, rec ? kInk : kSoftInk);
  if (!rec) return;
  if (m) draw_runs(cv, fonts.small, stats_line(*m), mid, y + kBoard + 34);
  std::vector<Color> colours = level_report::drawn_colours(*rec, family);
  if (rec->random_colors) {
    // The game deals the palette in a new order every game; a fixed one keeps sheets repeatable.
    std::mt19937 rng(static_cast<unsigned>(1000 + n));
    std::shuffle(colours.begin(), colours.end(), rng);
  }
  std::size_t next = 0;
  for (int i = 0; i < 64; ++i) {
    if (!rec->pattern[static_cast<std::size_t>(i)].present()) continue;
    float cx = static_cast<float>(x + kPad + (i % 8) * (kCell + kGap));
    float cy = static_cast<float>(y + kPad + (i / 8) * (kCell + kGap));
    cv.rounded(cx, cy, kCell, kCell, 7, seen_as(colours[next++], vision));
  }
}

void draw_set(Canvas& cv, const Fonts& fonts, const game::LevelTable& table, const level_report::Report& report,
              Vision vision, int top) {
  int count = static_cast<int>(table.data.size());
  std::string title = table.family + "  (" + std::to_string(count) + " levels)";
  if (vision != Vision::normal) title += std::string("  as seen with ") + level_report::vision_name(vision);
  draw_runs(cv, fonts.title, {{title, kInk}}, kSheetW / 2, top + 16);
  const std::string legend =
      "under each board: squares, colours in play, and dE: how far apart the closest two colours look (CIEDE2000) to "
      "normal vision / deuteranopia / protanopia, in red under " + level_report::cut(level_report::kMinNormal, 0) + " / " +
      level_report::cut(level_report::kMinDichromat, 0) + " / " + level_report::cut(level_report::kMinDichromat, 0) +
      "; \"like\": another picture sharing " + level_report::cut(level_report::kMaxOverlap, 1) +
      " or more of its outline";
  draw_runs(cv, fonts.small, {{legend, kSoftInk}}, kSheetW / 2, top + 58);
  for (int n = 1; n <= game::kLevelsPerSet; ++n) {
    int col = (n - 1) % 5, row = (n - 1) / 5;
    int x = kMargin + col * (kSlotW + kMargin);
    int y = top + kTitle + row * (kSlotH + kMargin);
    auto m = std::find_if(report.levels.begin(), report.levels.end(),
                          [&](const level_report::LevelMeasure& l) { return l.family == table.family && l.number == n; });
    draw_board(cv, fonts, table.find(game::level_key(table.family, n)), m == report.levels.end() ? nullptr : &*m,
               table.family, n, vision, x, y);
  }
}

int usage() {
  std::fprintf(stderr,
               "usage: level_sheet [--dir DIR] [--vision normal|deuteranopia|protanopia] SET OUT.png [more sets...]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string dir;
  Vision vision = Vision::normal;
  while (args.size() >= 2 && (args[0] == "--dir" || args[0] == "--vision")) {
    if (args[0] == "--dir") {
      dir = args[1];
    } else {
      auto v = std::find_if(std::begin(level_report::kVisions), std::end(level_report::kVisions),
                            [&](Vision x) { return args[1] == level_report::vision_name(x); });
      if (v == std::end(level_report::kVisions)) return usage();
      vision = *v;
    }
    args.erase(args.begin(), args.begin() + 2);
  }
  if (args.size() < 2) return usage();
  std::string out = args[1];
  std::vector<std::string> sets{args[0]};
  sets.insert(sets.end(), args.begin() + 2, args.end());

  game::ensure_assets();
  game::LoadedCatalogue from_dir;
  const game::Catalogue* cat = &game::catalogue();
  if (!dir.empty()) {
    from_dir = game::load_catalogue_dir(dir);
    for (const std::string& e : from_dir.errors) std::fprintf(stderr, "level_sheet: %s\n", e.c_str());
    cat = &from_dir.catalogue;
  }
  for (const std::string& s : sets) {
    if (!cat->table(s)) {
      std::fprintf(stderr, "level_sheet: no set '%s'\n", s.c_str());
      return usage();
    }
  }
  // Measured over the whole catalogue (a near copy may sit in another set), with the
  // exceptions, whose close colours show in plain ink.
  std::optional<level_report::ExceptionFile> exceptions = level_report::read_exceptions(VELMO_COLOUR_EXCEPTIONS);
  if (!exceptions) exceptions.emplace();
  for (const std::string& e : exceptions->errors) std::fprintf(stderr, "level_sheet: %s\n", e.c_str());
  const level_report::Report report = level_report::build_report(*cat, exceptions->entries);

  auto font_bytes = engine::resources::find("resources/fonts/main.ttf");
  if (!font_bytes || TTF_Init() != 0) {
    std::fprintf(stderr, "level_sheet: cannot load the game's font\n");
    return 1;
  }
  auto open = [&](int size) {
    return TTF_OpenFontRW(SDL_RWFromConstMem(font_bytes->data(), static_cast<int>(font_bytes->size())), 1, size);
  };
  Fonts fonts{open(20), open(15), open(30)};
  if (!fonts.label || !fonts.small || !fonts.title) {
    std::fprintf(stderr, "level_sheet: cannot open the font: %s\n", TTF_GetError());
    return 1;
  }

  Canvas cv(kSheetW, kSetH * static_cast<int>(sets.size()) + kMargin, kPaper);
  for (std::size_t i = 0; i < sets.size(); ++i)
    draw_set(cv, fonts, *cat->table(sets[i]), report, vision, static_cast<int>(i) * kSetH);

  TTF_CloseFont(fonts.label);
  TTF_CloseFont(fonts.small);
  TTF_CloseFont(fonts.title);
  TTF_Quit();
  if (!engine::io::write_png(out, cv.w, cv.h, cv.px.data(), cv.w * 4)) {
    std::fprintf(stderr, "level_sheet: cannot write %s\n", out.c_str());
    return 1;
  }
  std::printf("level_sheet: wrote %s\n", out.c_str());
  return 0;
}
