// Text through SDL_ttf: the game's embedded fonts at whole pixel sizes, and their widths.
#pragma once
#include <SDL_ttf.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/services.hpp"

namespace engine::sdl {

class SdlText final : public TextService {
 public:
  ~SdlText() override;
  void open(const std::string& program);
  float text_width(const std::string& font_file, int px, std::string_view text) override;
  // The font file at a pixel size with an outline of `outline` pixels; nullptr when it
  // cannot be loaded (said once per file). Kept open until the next call at the least (see
  // Hold for longer).
  TTF_Font* font(const std::string& file, int px, int outline);
  // The fonts open at once, at most: a screen's texts and their outlines at their sizes.
  // Twelve open a font again only a dozen times more in three levels played (of some 460
  // opened to fit texts to their boxes) than twice as many did, and keep 1.4 MiB less.
  static constexpr int kMaxOpenFonts = 12;
  int open_fonts() const { return open_fonts_; }

  // While one lives, no font is closed: the fonts a frame's glyphs are made from on the
  // painting workers stay open until they are done. Over the limit, the oldest go when the
  // last hold does.
  class Hold {
   public:
    explicit Hold(SdlText& text) : text_(text) { ++text_.holds_; }
    ~Hold() {
      if (--text_.holds_ == 0) text_.close_oldest_beyond(kMaxOpenFonts);
    }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

   private:
    SdlText& text_;
  };

 private:
  struct FontKey {
    std::string file;
    int px = 0, outline = 0;
    bool operator==(const FontKey&) const = default;
  };
  struct FontKeyHash {
    std::size_t operator()(const FontKey& k) const {
      return std::hash<std::string>()(k.file) ^ (static_cast<std::size_t>(k.px) * 0x9E3779B97F4A7C15ull) ^
             (static_cast<std::size_t>(k.outline) << 20);
    }
  };
  struct OpenFont {
    TTF_Font* font = nullptr;  // nullptr: the file cannot be loaded
    std::uint64_t used = 0;
  };
  void close_oldest_beyond(int most);

  std::string program_ = "app";
  std::unordered_map<FontKey, OpenFont, FontKeyHash> fonts_;
  std::uint64_t uses_ = 0;
  int open_fonts_ = 0;
  int holds_ = 0;
  std::set<std::string> unusable_;  // font files already said to be missing
};

}  // namespace engine::sdl
