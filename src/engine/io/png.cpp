#include "engine/io/png.hpp"

#ifdef VELMO_HAVE_ZLIB
#include <zlib.h>
#endif

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <new>
#include <string_view>
#include <vector>

#include "engine/io/atomic_file.hpp"

namespace engine::io {

std::uint32_t crc32_of(const unsigned char* data, std::size_t size) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t c = 0xffffffffu;
  for (std::size_t i = 0; i < size; ++i) c = table[(c ^ data[i]) & 0xff] ^ (c >> 8);
  return c ^ 0xffffffffu;
}

std::vector<unsigned char> zlib_stored(const unsigned char* data, std::size_t size) {
  constexpr std::size_t kBlock = 65535;  // the most a stored block holds
  std::vector<unsigned char> out;
  out.reserve(size + (size / kBlock + 1) * 5 + 6);
  out.push_back(0x78);  // deflate, 32 KiB window
  out.push_back(0x01);  // no preset dictionary, fastest; 0x7801 is a multiple of 31
  std::size_t at = 0;
  do {
    const std::size_t n = std::min(kBlock, size - at);
    out.push_back(at + n == size ? 1 : 0);  // the last block says so; type 00: stored
    out.push_back(static_cast<unsigned char>(n));
    out.push_back(static_cast<unsigned char>(n >> 8));
    out.push_back(static_cast<unsigned char>(~n));
    out.push_back(static_cast<unsigned char>(~n >> 8));
    out.insert(out.end(), data + at, data + at + n);
    at += n;
  } while (at < size);
  std::uint32_t a = 1, b = 0;  // Adler-32, reduced often enough never to overflow
  for (std::size_t i = 0; i < size;) {
    const std::size_t end = std::min(size, i + 5552);
    for (; i < end; ++i) {
      a += data[i];
      b += a;
    }
    a %= 65521;
    b %= 65521;
  }
  const std::uint32_t adler = (b << 16) | a;
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(adler >> shift));
  return out;
}

namespace {

void put_u32(std::vector<unsigned char>& out, std::uint32_t v) {
  out.push_back(static_cast<unsigned char>(v >> 24));
  out.push_back(static_cast<unsigned char>(v >> 16));
  out.push_back(static_cast<unsigned char>(v >> 8));
  out.push_back(static_cast<unsigned char>(v));
}

std::uint32_t crc_of(const unsigned char* data, std::size_t size) {
#ifdef VELMO_HAVE_ZLIB
  return static_cast<std::uint32_t>(crc32(crc32(0L, Z_NULL, 0), data, static_cast<uInt>(size)));
#else
  return crc32_of(data, size);
#endif
}

void put_chunk(std::vector<unsigned char>& out, const char type[4], const unsigned char* data, std::size_t size) {
  put_u32(out, static_cast<std::uint32_t>(size));
  std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  if (size) out.insert(out.end(), data, data + size);
  put_u32(out, crc_of(out.data() + start, size + 4));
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
#ifdef VELMO_HAVE_ZLIB
  uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<unsigned char> packed(packed_size);
  if (compress2(packed.data(), &packed_size, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_SPEED) != Z_OK) {
    errno = ENOMEM;  // the only way deflate fails on a whole buffer
    return false;
  }
#else
  std::vector<unsigned char> packed = zlib_stored(raw.data(), raw.size());
  const std::size_t packed_size = packed.size();
#endif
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
