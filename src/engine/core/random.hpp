// The process-wide random generator (owned by the App): seeded from the clock on
// request, uniform integers and reals, and uniform shuffles of lists.
#pragma once
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace engine {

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
