// level_sheet [--dir DIR] SET OUT.png [more sets...]
// Draws the 25 boards of each set (5 x 5, with number and name) in the colours of play:
// a picture colour keeps only its hue, at full saturation and value, softened to pastel;
// a random level spreads evenly spaced hues of the set over its squares. Without --dir the
// sheet shows the catalogue embedded in this build; with it, the files of DIR as they are.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.hpp"
#include "engine/core/resources.hpp"
#include "engine/io/png.hpp"
#include "game/assets.hpp"
#include "game/levels/catalogue.hpp"
#include "game/levels/catalogue_check.hpp"
#include "game/levels/catalogue_load.hpp"

namespace {

using engine::Color;

constexpr int kCell = 30, kGap = 4, kPad = 10;
constexpr int kBoard = 8 * kCell + 7 * kGap + 2 * kPad;
constexpr int kLabel = 40, kMargin = 26, kTitle = 76;
constexpr int kSlotW = kBoard, kSlotH = kBoard + kLabel;
constexpr int kSheetW = 5 * kSlotW + 6 * kMargin;
constexpr int kSetH = kTitle + 5 * kSlotH + 5 * kMargin;

const Color kPaper = Color::hex("#f8f4ee");
const Color kBoardColour = Color::hex("#e9e3ee");
const Color kMissingBoard = Color::hex("#f1eef2");
const Color kInk = Color::hex("#5b5366");
const Color kSoftInk = Color::hex("#9a91a6");

struct Range {
  std::string_view family;
  float lo, hi;
};
constexpr Range kHueRanges[] = {{"rainbow", 0, 360}, {"red", -26, 18},    {"orange", 19, 46}, {"yellow", 47, 62},
                                {"green", 63, 178},  {"blue", 179, 257}, {"purple", 258, 282}, {"pink", 283, 334}};

Color pastel(Color c) { return {(c.r + 0.5f) / 2, (c.g + 0.5f) / 2, (c.b + 0.5f) / 2, 1}; }
Color play_colour(std::string_view text) { return pastel(Color::from_hsv(Color::hex(text).h(), 1, 1)); }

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

// Draws `text` with its centre at x and its top at y, shrinking to `max_w` if need be.
void text(Canvas& cv, const Fonts& fonts, TTF_Font* font, const std::string& s, int x, int y, Color c, int max_w) {
  if (s.empty()) return;
  int tw = 0, th = 0;
  TTF_SizeUTF8(font, s.c_str(), &tw, &th);
  if (tw > max_w && font != fonts.small) font = fonts.small;
  SDL_Color sc{static_cast<Uint8>(c.r * 255), static_cast<Uint8>(c.g * 255), static_cast<Uint8>(c.b * 255), 255};
  SDL_Surface* raw = TTF_RenderUTF8_Blended(font, s.c_str(), sc);
  if (!raw) return;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  if (!rgba) return;
  int x0 = x - rgba->w / 2;
  for (int j = 0; j < rgba->h; ++j) {
    const unsigned char* row = static_cast<const unsigned char*>(rgba->pixels) + j * rgba->pitch;
    for (int i = 0; i < rgba->w; ++i) {
      const unsigned char* p = row + i * 4;
      cv.blend(x0 + i, y + j, {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f}, p[3] / 255.0f);
    }
  }
  SDL_FreeSurface(rgba);
}

// The colours a random level shows: evenly spaced hues over the set's range, shuffled
// (the game deals them in its own order; a fixed seed keeps the sheets repeatable).
std::vector<Color> random_colours(std::string_view family, int count, int level) {
  const Range* r = &kHueRanges[0];
  for (const Range& rr : kHueRanges)
    if (rr.family == family) r = &rr;
  std::vector<Color> out;
  const bool circle = r->hi - r->lo >= 360;
  for (int i = 0; i < count; ++i) {
    float t = circle ? static_cast<float>(i) / count : (count > 1 ? static_cast<float>(i) / (count - 1) : 0.0f);
    out.push_back(pastel(Color::from_hsv((r->lo + (r->hi - r->lo) * t) / 360.0f, 1, 1)));
  }
  std::mt19937 rng(static_cast<unsigned>(1000 + level));
  std::shuffle(out.begin(), out.end(), rng);
  return out;
}

void draw_board(Canvas& cv, const Fonts& fonts, std::string_view family, int n, const game::LevelRecord* rec, int x,
                int y) {
  cv.rounded(static_cast<float>(x), static_cast<float>(y), kBoard, kBoard, 18, rec ? kBoardColour : kMissingBoard);
  std::string label = std::to_string(n) + "   " + (rec ? rec->nombre : std::string("(no level)"));
  text(cv, fonts, fonts.label, label, x + kBoard / 2, y + kBoard + 8, rec ? kInk : kSoftInk, kBoard);
  if (!rec) return;
  std::vector<Color> dealt;
  if (rec->colorAleatorio) dealt = random_colours(family, game::square_count(*rec), n);
  std::size_t next = 0;
  for (int i = 0; i < 64; ++i) {
    const game::Hueco& h = rec->huecos[static_cast<std::size_t>(i)];
    if (!h.present()) continue;
    Color c = h.tipo == game::Hueco::Tipo::color ? play_colour(h.color)
                                                   : (next < dealt.size() ? dealt[next++] : kBoardColour);
    float cx = static_cast<float>(x + kPad + (i % 8) * (kCell + kGap));
    float cy = static_cast<float>(y + kPad + (i / 8) * (kCell + kGap));
    cv.rounded(cx, cy, kCell, kCell, 7, c);
  }
}

void draw_set(Canvas& cv, const Fonts& fonts, const game::LevelTable& table, int top) {
  int count = static_cast<int>(table.data.size());
  std::string title = table.family + "  (" + std::to_string(count) + " levels)";
  text(cv, fonts, fonts.title, title, kSheetW / 2, top + 20, kInk, kSheetW);
  for (int n = 1; n <= 25; ++n) {
    int col = (n - 1) % 5, row = (n - 1) / 5;
    int x = kMargin + col * (kSlotW + kMargin);
    int y = top + kTitle + row * (kSlotH + kMargin);
    draw_board(cv, fonts, table.family, n, table.find(game::level_key(table.family, n)), x, y);
  }
}

int usage() {
  std::fprintf(stderr, "usage: level_sheet [--dir DIR] SET OUT.png [more sets...]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string dir;
  if (args.size() >= 2 && args[0] == "--dir") {
    dir = args[1];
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

  auto font_bytes = engine::resources::find("resources/fonts/main.ttf");
  if (!font_bytes || TTF_Init() != 0) {
    std::fprintf(stderr, "level_sheet: cannot load the game's font\n");
    return 1;
  }
  auto open = [&](int size) {
    return TTF_OpenFontRW(SDL_RWFromConstMem(font_bytes->data(), static_cast<int>(font_bytes->size())), 1, size);
  };
  Fonts fonts{open(17), open(13), open(30)};
  if (!fonts.label || !fonts.small || !fonts.title) {
    std::fprintf(stderr, "level_sheet: cannot open the font: %s\n", TTF_GetError());
    return 1;
  }

  Canvas cv(kSheetW, kSetH * static_cast<int>(sets.size()) + kMargin, kPaper);
  for (std::size_t i = 0; i < sets.size(); ++i) draw_set(cv, fonts, *cat->table(sets[i]), static_cast<int>(i) * kSetH);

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
