// Pictures in tests: PNG files read (the game's screenshots and the reference pictures
// kept under tests/reference/), written small, and compared with a tolerance.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/color.hpp"

namespace testing_support {

// 8-bit RGBA, row by row from the top.
struct Picture {
  int w = 0, h = 0;
  std::vector<unsigned char> rgba;
  bool empty() const { return rgba.empty(); }
  const unsigned char* at(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * w + x) * 4]; }
  // The colour of a pixel, opaque (the alpha of a screenshot says nothing).
  engine::Color color(int x, int y) const {
    const unsigned char* p = at(x, y);
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1.0f};
  }
};

// An 8-bit RGB or RGBA PNG without interlacing, any filters; empty for anything else
// (a missing file too).
Picture read_png(const std::filesystem::path& file);

// As an RGB PNG (the alpha channel left out), each row filtered the way it packs best,
// packed hard: small enough to keep in the repository.
bool write_png_rgb(const std::filesystem::path& file, const Picture& p);

struct Difference {
  bool same_size = false;
  int pixels = 0;  // pixels where a colour channel differs by more than the tolerance
  int worst = 0;   // the largest difference of a channel anywhere
  int first_x = -1, first_y = -1;
  // The expected picture faded to grey, with every differing pixel in full red.
  Picture map;
};

// Compares red, green and blue (the alpha of a screenshot says nothing).
Difference compare(const Picture& actual, const Picture& expected, int tolerance);

}  // namespace testing_support
