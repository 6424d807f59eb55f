#include "engine/platform/sdl/soft_blend.hpp"

#include <algorithm>
#include <cstddef>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::sdl {
namespace {

// One pixel of a copy with its own alpha: nothing where it is clear, the copy where it is
// opaque, else each channel (alpha too) the sum of the copy's times its alpha (255 for the
// alpha channel) and the target's times the rest, each over 256, rounded down.
inline std::uint32_t blend_pixel(std::uint32_t s, std::uint32_t d) {
  const std::uint32_t a = s >> 24;
  if (a == 0) return d;
  if (a == 255) return s;
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const std::uint32_t sc = (s >> shift) & 255u, dc = (d >> shift) & 255u;
    const std::uint32_t v = ((sc * (shift == 24 ? 255u : a)) >> 8) + ((dc * (255u - a)) >> 8);
    out |= std::min(v, 255u) << shift;
  }
  return out;
}

void blend_row(std::uint32_t* d, const std::uint32_t* s, int n) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128(), ff = _mm_set1_epi16(255);
  const __m128i alpha_lanes = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
  for (; i + 4 <= n; i += 4) {
    const __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    const __m128i a = _mm_srli_epi32(sp, 24);
    const __m128i clear = _mm_cmpeq_epi32(a, zero);
    if (_mm_movemask_epi8(clear) == 0xffff) continue;  // four clear pixels
    const __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
    const __m128i opaque = _mm_cmpeq_epi32(a, _mm_set1_epi32(255));
    const __m128i a2 = _mm_or_si128(a, _mm_slli_epi32(a, 16));  // a in both halves of a pixel
    const __m128i a_lo = _mm_unpacklo_epi32(a2, a2), a_hi = _mm_unpackhi_epi32(a2, a2);
    auto half = [&](__m128i s16, __m128i d16, __m128i a16) {
      const __m128i sm = _mm_srli_epi16(_mm_mullo_epi16(s16, _mm_or_si128(a16, alpha_lanes)), 8);
      const __m128i dm = _mm_srli_epi16(_mm_mullo_epi16(d16, _mm_xor_si128(a16, ff)), 8);
      return _mm_add_epi16(sm, dm);
    };
    const __m128i lo = half(_mm_unpacklo_epi8(sp, zero), _mm_unpacklo_epi8(dp, zero), a_lo);
    const __m128i hi = half(_mm_unpackhi_epi8(sp, zero), _mm_unpackhi_epi8(dp, zero), a_hi);
    __m128i out = _mm_packus_epi16(lo, hi);
    out = _mm_or_si128(_mm_and_si128(opaque, sp), _mm_andnot_si128(opaque, out));
    out = _mm_or_si128(_mm_and_si128(clear, dp), _mm_andnot_si128(clear, out));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), out);
  }
#endif
  for (; i < n; ++i) d[i] = blend_pixel(s[i], d[i]);
}

}  // namespace

void blend_copy(const PixelTarget& to, const std::uint32_t* src, int pitch, int w, int h, int x, int y) {
  const int x0 = std::max(x, 0), y0 = std::max(y, 0), x1 = std::min(x + w, to.w), y1 = std::min(y + h, to.h);
  if (x0 >= x1 || y0 >= y1) return;
  for (int ty = y0; ty < y1; ++ty)
    blend_row(to.pixels + static_cast<std::ptrdiff_t>(ty) * to.pitch + x0,
              src + static_cast<std::ptrdiff_t>(ty - y) * pitch + (x0 - x), x1 - x0);
}

// Per pixel: the alpha times `alpha` / 255; below 255 the colours times it, over 255; each
// channel the copy's plus the target's times the rest, over 255 (all rounded down). The
// target's top byte is left 0, as SDL leaves it in a picture without alpha.
void blend_scaled(const PixelTarget& to, const std::uint8_t* rgba, int sw, int sh, std::uint8_t tint_r,
                  std::uint8_t tint_g, std::uint8_t tint_b, std::uint8_t alpha, int x, int y, int w, int h) {
  if (w < 1 || h < 1 || sw < 1 || sh < 1) return;
  const std::uint32_t step_x = (static_cast<std::uint32_t>(sw) << 16) / static_cast<std::uint32_t>(w);
  const std::uint32_t step_y = (static_cast<std::uint32_t>(sh) << 16) / static_cast<std::uint32_t>(h);
  std::uint32_t sy = step_y / 2;
  for (int row = 0; row < h; ++row, sy += step_y) {
    const std::uint8_t* src = rgba + static_cast<std::ptrdiff_t>(sy >> 16) * sw * 4;
    std::uint32_t* d = to.pixels + static_cast<std::ptrdiff_t>(y + row) * to.pitch + x;
    std::uint32_t sx = step_x / 2;
    for (int i = 0; i < w; ++i, sx += step_x) {
      const std::uint8_t* p = src + static_cast<std::ptrdiff_t>(sx >> 16) * 4;
      const std::uint32_t a = p[3] * static_cast<std::uint32_t>(alpha) / 255u;
      if (a == 0) {
        d[i] &= 0x00ffffffu;
        continue;
      }
      std::uint32_t r = p[0] * static_cast<std::uint32_t>(tint_r) / 255u, g = p[1] * static_cast<std::uint32_t>(tint_g) / 255u,
                    b = p[2] * static_cast<std::uint32_t>(tint_b) / 255u;
      if (a < 255) {
        r = r * a / 255u;
        g = g * a / 255u;
        b = b * a / 255u;
      }
      const std::uint32_t dv = d[i], rest = 255u - a;
      r += rest * ((dv >> 16) & 255u) / 255u;
      g += rest * ((dv >> 8) & 255u) / 255u;
      b += rest * (dv & 255u) / 255u;
      d[i] = r << 16 | g << 8 | b;
    }
  }
}

}  // namespace engine::sdl
