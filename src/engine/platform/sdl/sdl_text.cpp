// Text through SDL_ttf: the game's embedded fonts at whole pixel sizes, and their widths.
#include "engine/platform/sdl/sdl_text.hpp"

#include <algorithm>

#include "engine/core/resources.hpp"
#include "engine/platform/sdl/sdl_helpers.hpp"

namespace engine::sdl {

SdlText::~SdlText() {
  for (auto& [k, f] : fonts_)
    if (f.font) TTF_CloseFont(f.font);
  if (TTF_WasInit()) TTF_Quit();
}

void SdlText::open(const std::string& program) {
  program_ = program;
  if (TTF_Init() != 0) say(program_, std::string("cannot draw text: ") + TTF_GetError());
}

float SdlText::text_width(const std::string& file, int px, std::string_view text) {
  TTF_Font* f = font(file, px, 0);
  if (!f) return 0.55f * static_cast<float>(px) * static_cast<float>(text.size());
  int w = 0, h = 0;
  TTF_SizeUTF8(f, std::string(text).c_str(), &w, &h);
  return static_cast<float>(w);
}

// An open font costs a few hundred kilobytes (its face, its shaping tables, its glyphs),
// and text that fits itself to its box measures itself at many sizes: the fonts used
// longest ago are closed beyond a screen's worth. No caller keeps a font past its call
// but the renderer, which holds them while a frame's glyphs are made (see Hold).
TTF_Font* SdlText::font(const std::string& file, int px, int outline) {
  px = std::clamp(px, 1, 1000);
  FontKey key{file, px, outline};
  ++uses_;
  auto it = fonts_.find(key);
  if (it != fonts_.end()) {
    it->second.used = uses_;
    return it->second.font;
  }
  auto bytes = resources::find(file);
  TTF_Font* f = nullptr;
  if (bytes) f = TTF_OpenFontRW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1, px);
  if (f && outline > 0) TTF_SetFontOutline(f, outline);
  if (!f && unusable_.insert(file).second)
    say(program_, "font '" + file + "' cannot be loaded (" + (bytes ? TTF_GetError() : "not among the game's files") +
                      "): its text is not shown");
  if (f && holds_ == 0) close_oldest_beyond(kMaxOpenFonts - 1);
  if (f) ++open_fonts_;
  fonts_[std::move(key)] = {f, uses_};
  return f;
}

void SdlText::close_oldest_beyond(int most) {
  while (open_fonts_ > most) {
    auto oldest = fonts_.end();
    for (auto i = fonts_.begin(); i != fonts_.end(); ++i)
      if (i->second.font && (oldest == fonts_.end() || i->second.used < oldest->second.used)) oldest = i;
    if (oldest == fonts_.end()) return;
    TTF_CloseFont(oldest->second.font);
    fonts_.erase(oldest);
    --open_fonts_;
  }
}

}  // namespace engine::sdl
