/*
 * Reads, writes and compares pictures, using zlib for the packing and its own code for the PNG
 * chunks and row filters. Reading gathers the chunks, unpacks them into filtered rows and undoes
 * each filter from the pixels already restored; writing goes the other way. Both directions share
 * predict, so a row is restored with the same prediction that was subtracted from it. Pictures are
 * held as RGBA whatever the file has, and compare works on two of them in memory.
 */
#include "support/picture.hpp"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace testing_support {
namespace {

constexpr std::array<unsigned char, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// Most significant byte first, as PNG stores its numbers: 00 00 02 D0 is 2 * 256 + 208 = 720.
// put32 is the reverse.
std::uint32_t be32(const unsigned char* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

void put32(std::vector<unsigned char>& out, std::uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<unsigned char>(v >> s));
}

void put_chunk(std::vector<unsigned char>& out, const char* type, const std::vector<unsigned char>& data) {
  put32(out, static_cast<std::uint32_t>(data.size()));
  // The checksum covers the type and the data but not the length, so the start is taken after the
  // length is written.
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  put32(out, static_cast<std::uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

// Picks the neighbour closest to a + b - c, with ties going to a, then b. For a = 10, b = 20, c =
// 15 the estimate is 15, the distances are 5, 5 and 0, and c is returned.
int paeth(int a, int b, int c) {
  const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// What a filter predicts for byte i of a row: from the byte one pixel left (a), the byte
// above (b) and the byte above that left one (c).
int predict(int filter, const unsigned char* row, const unsigned char* above, std::size_t i, std::size_t bpp) {
  // The first pixel of a row has no left neighbour, so a and c count as 0 there. The values are
  // ints, so that a + b in the average does not wrap at 256.
  const int a = i >= bpp ? row[i - bpp] : 0, b = above[i], c = i >= bpp ? above[i - bpp] : 0;
  switch (filter) {
    case 1: return a;
    case 2: return b;
    case 3: return (a + b) / 2;
    case 4: return paeth(a, b, c);
    default: return 0;
  }
}

}  // namespace

Picture read_png(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<unsigned char> f{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (f.size() < 8 || !std::equal(kSignature.begin(), kSignature.end(), f.begin())) return {};
  int w = 0, h = 0, channels = 0;
  std::vector<unsigned char> packed;
  // A chunk takes 12 bytes besides its data: length, type and checksum. The condition also keeps
  // the subtraction in the length check below from going under zero. Checksums are stepped over
  // without being compared.
  for (std::size_t at = 8; at + 12 <= f.size();) {
    const std::uint32_t len = be32(&f[at]);
    if (len > f.size() - at - 12) return {};
    const std::string type(f.begin() + static_cast<std::ptrdiff_t>(at + 4), f.begin() + static_cast<std::ptrdiff_t>(at + 8));
    const unsigned char* data = &f[at + 8];
    if (type == "IHDR" && len == 13) {
      w = static_cast<int>(be32(data));
      h = static_cast<int>(be32(data + 4));
      // 8 bits a channel, RGB or RGBA, no interlacing
      if (data[8] != 8 || (data[9] != 2 && data[9] != 6) || data[12] != 0) return {};
      channels = data[9] == 2 ? 3 : 4;
    }
    // The data chunks are pieces of one zlib stream, so they are joined before unpacking.
    if (type == "IDAT") packed.insert(packed.end(), data, data + len);
    at += 12 + len;
  }
  // A width or height too large for an int has turned negative by now and is refused here, as is a
  // file without a header chunk. The upper limit bounds the buffers allocated below.
  if (w <= 0 || h <= 0 || w > 16384 || h > 16384 || channels == 0) return {};
  const std::size_t bpp = static_cast<std::size_t>(channels), stride = static_cast<std::size_t>(w) * bpp;
  // Each row is preceded by one byte that names its filter, hence stride + 1.
  std::vector<unsigned char> raw((stride + 1) * static_cast<std::size_t>(h));
  uLongf size = raw.size();
  // The data must unpack to exactly the size the header implies; a shorter stream is refused as
  // well.
  if (uncompress(raw.data(), &size, packed.data(), packed.size()) != Z_OK || size != raw.size()) return {};
  Picture p{w, h, std::vector<unsigned char>(static_cast<std::size_t>(w) * h * 4)};
  // The row above the first counts as all zeros. Row is filled from left to right because predict
  // reads bytes of it that are already restored, and sums wrap at 256: 250 + 10 gives 4.
  std::vector<unsigned char> above(stride, 0), row(stride);
  for (int y = 0; y < h; ++y) {
    const unsigned char* line = &raw[static_cast<std::size_t>(y) * (stride + 1)];
    if (line[0] > 4) return {};
    for (std::size_t i = 0; i < stride; ++i)
      row[i] = static_cast<unsigned char>(line[1 + i] + predict(line[0], row.data(), above.data(), i, bpp));
    for (int x = 0; x < w; ++x) {
      unsigned char* out = &p.rgba[(static_cast<std::size_t>(y) * w + x) * 4];
      std::copy_n(&row[static_cast<std::size_t>(x) * bpp], 3, out);
      out[3] = channels == 4 ? row[static_cast<std::size_t>(x) * bpp + 3] : 255;
    }
    above = row;
  }
  return p;
}

bool write_png_rgb(const std::filesystem::path& file, const Picture& p) {
  if (p.w <= 0 || p.h <= 0 || p.rgba.size() != static_cast<std::size_t>(p.w) * p.h * 4) return false;
  const std::size_t bpp = 3, stride = static_cast<std::size_t>(p.w) * bpp;
  // Predictions use the unfiltered row and the unfiltered one above, since those are what a reader
  // has restored at that point.
  std::vector<unsigned char> raw, above(stride, 0), row(stride), best, trial(stride);
  for (int y = 0; y < p.h; ++y) {
    for (int x = 0; x < p.w; ++x) std::copy_n(p.at(x, y), 3, &row[static_cast<std::size_t>(x) * bpp]);
    // The filter whose remainders are smallest, counted as signed bytes.
    long best_cost = -1;
    int best_filter = 0;
    for (int filter = 0; filter <= 4; ++filter) {
      long cost = 0;
      for (std::size_t i = 0; i < stride; ++i) {
        trial[i] = static_cast<unsigned char>(row[i] - predict(filter, row.data(), above.data(), i, bpp));
        // As a signed byte, 255 is -1 and costs 1, so small steps down count as little as small
        // steps up.
        cost += std::abs(static_cast<signed char>(trial[i]));
      }
      // Only a strictly lower cost replaces the best, so a tie keeps the lower filter number.
      if (best_cost < 0 || cost < best_cost) {
        best_cost = cost;
        best_filter = filter;
        best = trial;
      }
    }
    raw.push_back(static_cast<unsigned char>(best_filter));
    raw.insert(raw.end(), best.begin(), best.end());
    above = row;
  }
  // compress2 needs room for the worst case; it then sets size to the bytes really used, and the
  // buffer is cut to that.
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<unsigned char> packed(size);
  if (compress2(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) != Z_OK) return false;
  packed.resize(size);

  std::vector<unsigned char> png(kSignature.begin(), kSignature.end()), ihdr;
  put32(ihdr, static_cast<std::uint32_t>(p.w));
  put32(ihdr, static_cast<std::uint32_t>(p.h));
  ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, standard filters, no interlacing
  put_chunk(png, "IHDR", ihdr);
  put_chunk(png, "IDAT", packed);
  put_chunk(png, "IEND", {});
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // A file that could not be opened leaves the stream failed, so this one result covers opening,
  // writing and flushing.
  return static_cast<bool>(out.flush());
}

Difference compare(const Picture& actual, const Picture& expected, int tolerance) {
  Difference d;
  // Two empty pictures do not count as the same size, so a failed read on both sides cannot pass
  // as a match.
  d.same_size = actual.w == expected.w && actual.h == expected.h && !actual.empty() && !expected.empty();
  if (!d.same_size) return d;
  d.map = expected;
  for (int y = 0; y < expected.h; ++y)
    for (int x = 0; x < expected.w; ++x) {
      const unsigned char *a = actual.at(x, y), *e = expected.at(x, y);
      int most = 0;
      for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(a[c] - e[c]));
      // Differences within the tolerance count here too, so worst can be above 0 while pixels is
      // 0.
      d.worst = std::max(d.worst, most);
      unsigned char* m = &d.map.rgba[(static_cast<std::size_t>(y) * expected.w + x) * 4];
      if (most > tolerance) {
        // The scan runs row by row, so the first differing pixel is the leftmost one in the
        // topmost row that has any.
        if (d.pixels++ == 0) {
          d.first_x = x;
          d.first_y = y;
        }
        m[0] = 255;
        m[1] = m[2] = 0;
      } else {
        // Squeezes the mean brightness into 160 to 255 so that red stands out: black becomes 160,
        // a mean of 128 becomes 160 + 47 = 207, and white stays 255.
        const auto grey = static_cast<unsigned char>(160 + (e[0] + e[1] + e[2]) / 3 * 95 / 255);
        m[0] = m[1] = m[2] = grey;
      }
      m[3] = 255;
    }
  return d;
}

}  // namespace testing_support
