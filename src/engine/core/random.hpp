// The process-wide random generator (owned by the App): seeded from the clock on
// request, uniform integers and reals, and uniform shuffles of lists.
//
// Every number is our own arithmetic over the 64-bit Mersenne Twister, whose output the
// C++ standard fixes to the bit. The standard library's distributions are not fixed
// (each C++ library draws its own way), so the same seed gives the same numbers, the
// same shuffles and so the same boards on the desktop and in the browser only without
// them. The arithmetic is the one GCC's library uses for this generator, so the desktop
// draws what it drew before.
#pragma once
#include <cstdint>
#include <random>
#include <tuple>
#include <utility>
#include <vector>

namespace engine {

// splitmix64's mixing step: a bijection of 64 bits in which every input bit reaches
// every output bit, so seeds made of close numbers (ticks, process ids) are far apart.
constexpr std::uint64_t splitmix64(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

class Random {
 public:
  void seed(std::uint64_t s) { gen_.seed(s); }
  // Whole number from lo to hi, both included (lo <= hi).
  std::int64_t range(std::int64_t lo, std::int64_t hi) {
    const std::uint64_t span = static_cast<std::uint64_t>(hi) - static_cast<std::uint64_t>(lo);
    if (span == ~std::uint64_t{0}) return static_cast<std::int64_t>(gen_() + static_cast<std::uint64_t>(lo));
    return static_cast<std::int64_t>(below(span + 1) + static_cast<std::uint64_t>(lo));
  }
  // A real number from 0 up to, not including, 1.
  double real() {
    const double r = static_cast<double>(gen_()) / 18446744073709551616.0;  // 2^64
    return r < 1.0 ? r : 0x1.fffffffffffffp-1;  // a draw that rounds up to 1 is the largest below it
  }
  // Fisher–Yates: every order equally likely.
  template <class T>
  void shuffle(std::vector<T>& v) {
    for (std::size_t i = v.size(); i > 1; --i) {
      std::size_t j = static_cast<std::size_t>(range(0, static_cast<std::int64_t>(i - 1)));
      std::swap(v[i - 1], v[j]);
    }
  }

 private:
  // The 128-bit product of two 64-bit numbers, as its high and low halves.
  static std::pair<std::uint64_t, std::uint64_t> multiply(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t a_lo = a & 0xffffffffu, a_hi = a >> 32, b_lo = b & 0xffffffffu, b_hi = b >> 32;
    const std::uint64_t ll = a_lo * b_lo, lh = a_lo * b_hi, hl = a_hi * b_lo, hh = a_hi * b_hi;
    const std::uint64_t middle = (ll >> 32) + (lh & 0xffffffffu) + (hl & 0xffffffffu);
    return {hh + (lh >> 32) + (hl >> 32) + (middle >> 32), (middle << 32) | (ll & 0xffffffffu)};
  }
  // A whole number below n (n > 0), every one equally likely: the high half of a draw
  // times n, drawn again in the rare case that would favour some numbers (Lemire's way).
  std::uint64_t below(std::uint64_t n) {
    auto [high, low] = multiply(gen_(), n);
    if (low < n) {
      const std::uint64_t threshold = (0 - n) % n;
      while (low < threshold) std::tie(high, low) = multiply(gen_(), n);
    }
    return high;
  }

  std::mt19937_64 gen_{0x5eed};
};

}  // namespace engine
