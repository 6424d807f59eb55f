// A screenshot as the game writes it (one IDAT, rows without filters) read back as RGBA.
#pragma once
#include <filesystem>
#include <vector>

#include "engine/core/color.hpp"

namespace testing_support {

struct Picture {
  int w = 0, h = 0;
  std::vector<unsigned char> rgba;
  const unsigned char* at(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * w + x) * 4]; }
  engine::Color color(int x, int y) const {
    const unsigned char* p = at(x, y);
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1.0f};
  }
};

// Empty (w 0) when the file is not a screenshot of the game's own kind.
Picture read_screenshot(const std::filesystem::path& file);

}  // namespace testing_support
