// The draw list through SDL's renderer, at the renderer's output size: textures painted at
// the pixel size they are shown at, glyphs from SDL_ttf made at that size (see the .cpp).
#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/app_options.hpp"
#include "engine/platform/painters.hpp"
#include "engine/platform/platform.hpp"
#include "engine/platform/sdl/sdl_text.hpp"
#include "engine/platform/sdl/sdl_window.hpp"
#include "engine/platform/sdl/soft_blend.hpp"
#include "engine/platform/texture_cache.hpp"
#include "engine/platform/workers.hpp"

namespace engine::sdl {

class SdlRenderer final : public Renderer {
 public:
  explicit SdlRenderer(SdlText& text);
  ~SdlRenderer() override;
  std::string open(SdlWindow& window, const AppOptions& o, bool gpu);
  void render(const DrawList& list, const Painters& painters, Vec2 logical, bool present) override;
  bool prepare(const DrawList& list, const Painters& painters, Vec2 logical, double seconds) override;
  bool read_pixels(std::vector<unsigned char>& rgba, int& w, int& h) override;
  bool vsync() const override { return vsync_; }
  // Whether SDL draws on a GPU (or a GL in software that was asked for by name).
  bool accelerated() const { return renderer_ && !software_; }

 private:
  struct Tex {
    SDL_Texture* t = nullptr;
    int w = 0, h = 0;
  };
  struct PictureKey {
    std::string desc;
    int w = 0, h = 0;
    bool operator==(const PictureKey&) const = default;
  };
  // A picture's texture: copied at exactly its size, or scaled as it is copied; its tint
  // painted in (white: none).
  struct TextureKey {
    PictureKey picture;
    int out_w = 0, out_h = 0;
    bool exact = false;
    Uint32 tint = 0;
    bool operator==(const TextureKey&) const = default;
  };
  // A text's glyphs: what they are made from, their inks (white where the colour is
  // given as they are copied), the size they are scaled to once (-1: scaled as they are
  // copied), and whether they are kept as pixels for fading copies.
  struct TextKey {
    std::string font, text;
    int px = 0, outline_px = 0;
    Uint32 ink = 0, outline_ink = 0;
    int exact_size = -1;
    bool faded = false;
    bool operator==(const TextKey&) const = default;
  };
  // This frame's copy of a fading text's fill or outline, at a size with an alpha.
  struct FadedKey {
    TextKey text;
    bool outline = false;
    int w = 0, h = 0;
    Uint8 alpha = 0;
    bool own_blend = false;
    bool operator==(const FadedKey&) const = default;
  };
  // A command as the next frame knows it again: its element's place in the tree, and what
  // it draws.
  struct SeenKey {
    DrawCmd::Kind kind = DrawCmd::Kind::rect;
    int order = 0;
    std::string name, text;  // the picture, or the font and the text
    bool operator==(const SeenKey&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const PictureKey& k) const;
    std::size_t operator()(const TextureKey& k) const;
    std::size_t operator()(const TextKey& k) const;
    std::size_t operator()(const FadedKey& k) const;
    std::size_t operator()(const SeenKey& k) const;
  };

  // A copy of fading text made for the frame: its pixels cut to what shows, as a texture,
  // or as pixels blended onto the picture by the game itself (see draw_text).
  struct Faded {
    SDL_Texture* t = nullptr;
    SDL_Surface* px = nullptr;
    int x = 0, y = 0, w = 0, h = 0;  // the part that shows
  };
  // A text's fill or its outline: a texture, or, for text that fades or changes size on the
  // software renderer, its glyph pictures, from which each frame's copy is made at its size
  // with its alpha in it. w and h are the glyphs' own size, before any scaling.
  struct TextPart {
    Tex tex;
    SDL_Surface* pixels = nullptr;
    bool drawn() const { return tex.t || pixels; }
  };
  struct TextTex {
    TextPart fill, outline;
    int outline_px = 0;
  };
  // How a text command is drawn this frame, from how it was drawn in the last.
  struct TextLook {
    TextKey key;
    float k = 1;  // glyphs of key.px shown at key.px * k
    int size_key = 0;
    bool exact = true, fold = true;
    SDL_Color color{}, outline_color{};
  };
  // The ways a part of a text is copied: as its texture at its whole pixels or scaled, or
  // made for the frame with its alpha in it, as a texture or blended by the game itself.
  enum class TextCopy { exact_texture, scaled_texture, faded_texture, blended_by_game };
  static TextCopy text_copy(const TextPart& part, bool exact, bool own_blend);
  // The glyph pictures of a text's part, made on any thread from an open font.
  struct Glyphs {
    SDL_Surface* surface = nullptr;
    int w = 0, h = 0;  // before any scaling
  };
  static Glyphs make_glyphs(TTF_Font* font, const TextLook& look, SDL_Color ink);
  // What a command drew in the last frame: a command that keeps its size and colour is
  // drawn from a texture of exactly its size with its colour in it, one that changes
  // (an animation) from a few sizes, scaled and tinted as it is drawn.
  struct Seen {
    int w = 0, h = 0;
    Uint32 rgb = 0;
  };

  // A texture being made: its pixels written on any thread, handed to SDL on this one.
  struct OpenTexture {
    SDL_Texture* t = nullptr;
    Uint32 format = 0;
    int w = 0, h = 0, pitch = 0;
    Uint8* pixels = nullptr;
    bool locked = false;    // the pixels are the texture's own (SDL's software renderer)
    std::vector<Uint8> own;  // else they are these, for a GPU
  };
  // How a texture command is drawn this frame, from how it was drawn in the last.
  struct TextureLook {
    SDL_FRect dst{};
    SDL_Rect at{};  // the whole pixels SDL's software renderer copies to
    SDL_Color color{};
    bool exact = true, fold = false;
    bool blended_by_game = false;  // from the painted picture, where it is there
    TextureKey key;
  };

  // What a frame draws and is not made yet (see make_missing).
  struct MissingPicture {
    PictureKey key;
    Pixels made;
  };
  struct MissingText {
    TextLook look;
    TTF_Font* fill_font = nullptr;
    TTF_Font* outline_font = nullptr;
    Glyphs fill, outline;
  };
  struct MissingTexture {
    TextureKey key;
    OpenTexture open;
    bool opaque = true;
  };
  struct Missing {
    std::vector<MissingPicture> pictures;
    std::vector<MissingText> texts;
    std::vector<MissingTexture> textures;
  };

  bool gl_is_software();
  // "" when the picture of its own and its renderer are there, else why not.
  std::string fit_picture();
  void present_picture();
  Tex make_texture(SDL_Surface* s, bool exact);
  OpenTexture open_texture(Uint32 format, int w, int h);
  static bool all_opaque(const OpenTexture& o);
  Tex close_texture(OpenTexture& o, bool exact, bool opaque_all);
  static void fill_from_picture(OpenTexture& o, const Pixels& px, const TextureKey& key);
  const Seen* last_seen(const SeenKey& key) const;
  const Seen* seen(const SeenKey& key, int w, int h, SDL_Color c);
  std::size_t make_missing(const DrawList& list, const Painters& painters, float sx, float sy, double seconds);
  Missing missing(const DrawList& list, const Painters& painters, float sx, float sy);
  static std::vector<std::function<void()>> glyph_and_picture_jobs(Missing& m, const Painters& painters);
  std::vector<std::function<void()>> jobs_in_turn(Missing& m, const Painters& painters);
  void give_back_freed_memory();
  void run_on_workers(std::vector<std::function<void()>> jobs, const std::function<void()>& meanwhile);
  void copy_at(SDL_Texture* t, const SDL_FRect& d);
  void fill_at(const SDL_FRect& d);
  std::optional<TextureLook> texture_look(const DrawCmd& c, float sx, float sy) const;
  void draw_texture(const DrawCmd& c, float sx, float sy, const Painters& painters);
  std::optional<TextLook> text_look(const DrawCmd& c, float sy) const;
  TextTex finish_text(const TextLook& look, Glyphs fill, Glyphs outline);
  TextTex& make_text(const TextLook& look);
  TextTex& keep_text(const TextLook& look, Glyphs fill, Glyphs outline);
  void draw_text(const DrawCmd& c, float sx, float sy);
  void copy_text_part(const TextPart& part, const TextLook& look, bool outline, float x, float y, SDL_Color mod);
  Faded* faded_copy(const FadedKey& key, SDL_Surface* glyphs);
  bool find_own_target(int out_w, int out_h);
  void draw_polyline(const DrawCmd& c, float sx, float sy, const Painters& painters);
  Pixels& picture(const PictureKey& key, const Painters& painters);
  Tex* texture(const TextureKey& key, const Painters& painters);
  Tex* texture(const std::string& desc, int w, int h, int out_w, int out_h, SDL_Color tint, bool exact,
               const Painters& painters);

  SdlText& text_;
  SDL_Renderer* renderer_ = nullptr;
  bool vsync_ = false, software_ = true;
  // Above one pixel a point, the renderer draws into a picture of its own, `density_` times
  // the window's size, which is shown in the window (see AppOptions::pixel_density).
  int density_ = 1;
  SdlWindow* window_ = nullptr;
  SDL_Surface* picture_ = nullptr;
  TextureCache<Tex, TextureKey, KeyHash> textures_;
  TextureCache<Pixels, PictureKey, KeyHash> pictures_;  // the painted pictures the textures are tinted from
  TextureCache<TextTex, TextKey, KeyHash> texts_;
  TextureCache<Faded, FadedKey, KeyHash> faded_;  // this frame's copies of fading text (see draw_text)
  // This frame's picture, where the game blends onto it itself (see find_own_target).
  bool own_blend_ = false;
  PixelTarget target_;
  std::unordered_map<SeenKey, Seen, KeyHash> seen_, seen_next_;
  std::unique_ptr<Workers> workers_;  // made with a window, or when first needed
  [[maybe_unused]] std::size_t freed_when_trimmed_ = 0;  // glibc only (see give_back_freed_memory)
};

}  // namespace engine::sdl
