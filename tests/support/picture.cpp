#include "support/picture.hpp"

#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

namespace testing_support {

Picture read_screenshot(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<unsigned char> f{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  auto be32 = [&](std::size_t at) {
    return std::uint32_t{f[at]} << 24 | std::uint32_t{f[at + 1]} << 16 | std::uint32_t{f[at + 2]} << 8 | f[at + 3];
  };
  Picture p;
  std::vector<unsigned char> packed;
  for (std::size_t at = 8; at + 12 <= f.size();) {
    const std::uint32_t len = be32(at);
    const std::string type(f.begin() + static_cast<std::ptrdiff_t>(at) + 4, f.begin() + static_cast<std::ptrdiff_t>(at) + 8);
    if (type == "IHDR") {
      p.w = static_cast<int>(be32(at + 8));
      p.h = static_cast<int>(be32(at + 12));
    }
    if (type == "IDAT") packed.insert(packed.end(), f.begin() + static_cast<std::ptrdiff_t>(at) + 8, f.begin() + static_cast<std::ptrdiff_t>(at + 8 + len));
    at += 12 + len;
  }
  const std::size_t row = static_cast<std::size_t>(p.w) * 4 + 1;
  std::vector<unsigned char> raw(row * static_cast<std::size_t>(p.h));
  uLongf size = raw.size();
  if (p.w <= 0 || uncompress(raw.data(), &size, packed.data(), packed.size()) != Z_OK || size != raw.size()) return {};
  for (int y = 0; y < p.h; ++y) {
    if (raw[y * row] != 0) return {};
    p.rgba.insert(p.rgba.end(), raw.begin() + static_cast<std::ptrdiff_t>(y * row + 1), raw.begin() + static_cast<std::ptrdiff_t>((y + 1) * row));
  }
  return p;
}

}  // namespace testing_support
