#include "engine/io/png.hpp"

#include <zlib.h>

#include <cerrno>
#include <cstdint>
#include <new>
#include <string_view>
#include <vector>

#include "engine/io/atomic_file.hpp"

namespace engine::io {
namespace {

void put_u32(std::vector<unsigned char>& out, std::uint32_t v) {
  out.push_back(static_cast<unsigned char>(v >> 24));
  out.push_back(static_cast<unsigned char>(v >> 16));
  out.push_back(static_cast<unsigned char>(v >> 8));
  out.push_back(static_cast<unsigned char>(v));
}

void put_chunk(std::vector<unsigned char>& out, const char type[4], const unsigned char* data, std::size_t size) {
  put_u32(out, static_cast<std::uint32_t>(size));
  std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  if (size) out.insert(out.end(), data, data + size);
  uLong crc = crc32(0L, Z_NULL, 0);
  crc = crc32(crc, out.data() + start, static_cast<uInt>(size + 4));
  put_u32(out, static_cast<std::uint32_t>(crc));
}

bool write_png_impl(const std::filesystem::path& file, int width, int height, const unsigned char* rgba,
                    int stride_bytes) {
  const std::size_t row_bytes = static_cast<std::size_t>(width) * 4;
  // Every row gets filter type 0 (none): simple, and deflate does well on flat UI art.
  std::vector<unsigned char> raw;
  raw.reserve((row_bytes + 1) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    const unsigned char* row = rgba + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride_bytes);
    raw.push_back(0);
    raw.insert(raw.end(), row, row + row_bytes);
  }
  uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<unsigned char> packed(packed_size);
  if (compress2(packed.data(), &packed_size, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_SPEED) != Z_OK) {
    errno = ENOMEM;  // the only way deflate fails on a whole buffer
    return false;
  }
  raw = {};

  std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<unsigned char> ihdr;
  put_u32(ihdr, static_cast<std::uint32_t>(width));
  put_u32(ihdr, static_cast<std::uint32_t>(height));
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, standard filters, no interlace
  put_chunk(png, "IHDR", ihdr.data(), ihdr.size());
  put_chunk(png, "IDAT", packed.data(), packed_size);
  put_chunk(png, "IEND", nullptr, 0);

  // The same safe replace as the progress file: a reader never sees half a picture, and
  // nothing already lying beside the target (a symlink, say) is followed or overwritten.
  return write_file_atomic(file, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()), 0666);
}

}  // namespace

bool write_png(const std::filesystem::path& file, int width, int height, const unsigned char* rgba, int stride_bytes) {
  const std::size_t row_bytes = static_cast<std::size_t>(width) * 4;
  if (width <= 0 || height <= 0 || !rgba || stride_bytes < 0 || static_cast<std::size_t>(stride_bytes) < row_bytes) {
    errno = EINVAL;
    return false;
  }
  try {
    return write_png_impl(file, width, height, rgba, stride_bytes);
  } catch (const std::bad_alloc&) {
    errno = ENOMEM;
    return false;
  }
}

}  // namespace engine::io
