// A cache of textures (or of anything that takes memory) by name, bounded in bytes by
// what a screen needs: its budget is a multiple of what the last frames drew, and never
// less than a floor. Over the budget, what was used longest ago goes first — the textures
// of the last screen, the sizes an animation has passed through — and never what the
// current frame uses. No SDL here: the renderer hands in how a value is freed.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

// Keyed by `Key` (a string, or a struct of what makes one texture another, with its hash).
template <class T, class Key = std::string, class Hash = std::hash<Key>>
class TextureCache {
 public:
  using Free = std::function<void(T&)>;
  TextureCache(Free free, std::size_t floor_bytes, int headroom = 2)
      : free_(std::move(free)), floor_(floor_bytes), headroom_(headroom) {}
  ~TextureCache() { clear(); }
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The value of a key, marked as used by this frame; nullptr when there is none.
  T* find(const Key& key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return nullptr;
    use(it->second);
    return &it->second.value;
  }
  // Adds (or replaces) a value of `bytes`, used by this frame; older ones may go for it.
  T& put(const Key& key, T value, std::size_t bytes) {
    auto it = entries_.find(key);
    if (it != entries_.end()) {
      total_ -= it->second.bytes;
      freed_ += it->second.bytes;
      if (it->second.used == frame_) frame_bytes_ -= it->second.bytes;
      free_(it->second.value);
      entries_.erase(it);
    }
    Entry& e = entries_.emplace(key, Entry{std::move(value), bytes, 0}).first->second;
    total_ += bytes;
    use(e);
    trim();
    return e.value;
  }
  // The frame is over: the budget follows what it used.
  void end_frame() {
    last_frame_bytes_ = frame_bytes_;
    frame_bytes_ = 0;
    ++frame_;
    trim();
  }
  void clear() {
    for (auto& [k, e] : entries_) free_(e.value);
    freed_ += total_;
    entries_.clear();
    total_ = frame_bytes_ = last_frame_bytes_ = 0;
  }
  std::size_t bytes() const { return total_; }
  // Bytes let go of since the cache was made.
  std::size_t freed() const { return freed_; }
  std::size_t budget() const {
    return std::max(floor_, static_cast<std::size_t>(headroom_) * std::max(frame_bytes_, last_frame_bytes_));
  }

 private:
  struct Entry {
    T value;
    std::size_t bytes;
    std::uint64_t used;
  };
  void use(Entry& e) {
    if (e.used == frame_) return;
    frame_bytes_ += e.bytes;
    e.used = frame_;
  }
  void trim() {
    if (total_ <= budget()) return;
    std::vector<std::pair<std::uint64_t, const Key*>> old;
    for (auto& [k, e] : entries_)
      if (e.used != frame_) old.emplace_back(e.used, &k);
    std::sort(old.begin(), old.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [used, key] : old) {
      if (total_ <= budget()) break;
      auto it = entries_.find(*key);
      total_ -= it->second.bytes;
      freed_ += it->second.bytes;
      free_(it->second.value);
      entries_.erase(it);
    }
  }

  Free free_;
  std::size_t floor_;
  int headroom_;
  std::unordered_map<Key, Entry, Hash> entries_;
  std::size_t total_ = 0, frame_bytes_ = 0, last_frame_bytes_ = 0, freed_ = 0;
  std::uint64_t frame_ = 1;
};

}  // namespace engine
