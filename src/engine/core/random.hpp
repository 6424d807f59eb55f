// The process-wide random generator (owned by the App): seeded from the clock on
// request, uniform integers and reals, and uniform shuffles of lists.
#pragma once
#include <cstdint>
#include <random>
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
  // Whole number from lo to hi, both included.
  std::int64_t range(std::int64_t lo, std::int64_t hi) {
    return std::uniform_int_distribution<std::int64_t>(lo, hi)(gen_);
  }
  double real() { return std::uniform_real_distribution<double>(0.0, 1.0)(gen_); }
  // Fisher–Yates: every order equally likely.
  template <class T>
  void shuffle(std::vector<T>& v) {
    for (std::size_t i = v.size(); i > 1; --i) {
      std::size_t j = static_cast<std::size_t>(range(0, static_cast<std::int64_t>(i - 1)));
      std::swap(v[i - 1], v[j]);
    }
  }

 private:
  std::mt19937_64 gen_{0x5eed};
};

}  // namespace engine
