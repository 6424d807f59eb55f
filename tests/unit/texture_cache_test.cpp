// The renderer's texture cache: bounded by what a screen needs, it lets go of what the
// last screen (or an animation's passing sizes) used first, never of what the current
// frame draws, and frees every value it lets go of exactly once.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/platform/texture_cache.hpp"

using engine::TextureCache;

namespace {

constexpr std::size_t kMiB = 1u << 20;

struct Freed {
  std::map<int, int> times;  // value -> how often it was freed
};

}  // namespace

TEST(TextureCache, KeepsToWhatAScreenNeedsAndLetsTheLastScreenGo) {
  Freed freed;
  {
    TextureCache<int> cache([&](int& v) { ++freed.times[v]; }, 4 * kMiB);
    // The first screen: 5 MiB of textures, drawn for a few frames.
    for (int frame = 0; frame < 3; ++frame) {
      for (int i = 0; i < 5; ++i)
        if (!cache.find("menu" + std::to_string(i))) cache.put("menu" + std::to_string(i), i, kMiB);
      cache.end_frame();
    }
    EXPECT_EQ(cache.bytes(), 5 * kMiB) << "what the screen draws stays";
    // The next screen draws 3 MiB of its own: the cache holds both while they fit in its
    // budget (twice what a frame draws, at least the floor), and then the old screen goes.
    for (int frame = 0; frame < 3; ++frame) {
      for (int i = 0; i < 3; ++i)
        if (!cache.find("game" + std::to_string(i))) cache.put("game" + std::to_string(i), 10 + i, kMiB);
      cache.end_frame();
    }
    EXPECT_LE(cache.bytes(), cache.budget());
    for (int i = 0; i < 3; ++i) EXPECT_NE(cache.find("game" + std::to_string(i)), nullptr) << "the screen in use stays";
    EXPECT_EQ(freed.times.count(10) + freed.times.count(11) + freed.times.count(12), 0u);
    EXPECT_EQ(cache.bytes(), 6 * kMiB);
    EXPECT_EQ(freed.times.size(), 2u) << "two of the old screen's textures went";

    // A frame that draws more than the budget keeps all of it (it is drawn now); the
    // budget grows with it and shrinks again when the frame's need does.
    for (int i = 0; i < 20; ++i) cache.put("big" + std::to_string(i), 100 + i, kMiB);
    for (int i = 0; i < 20; ++i) EXPECT_NE(cache.find("big" + std::to_string(i)), nullptr) << i;
    cache.end_frame();
    EXPECT_GE(cache.budget(), 20 * kMiB);
    for (int frame = 0; frame < 3; ++frame) {
      cache.find("big0");
      cache.end_frame();
    }
    EXPECT_EQ(cache.budget(), 4 * kMiB);
    EXPECT_LE(cache.bytes(), 4 * kMiB) << "what no frame draws any more goes";
    EXPECT_NE(cache.find("big0"), nullptr);

    // A value put again under its key replaces the old one, which is freed.
    cache.put("big0", 500, kMiB);
    EXPECT_EQ(*cache.find("big0"), 500);
    EXPECT_EQ(freed.times[100], 1);
  }
  for (const auto& [value, times] : freed.times) EXPECT_EQ(times, 1) << value << " freed once, at the latest when the cache goes";
  EXPECT_EQ(freed.times.count(500), 1u);
}
