// The draw list through SDL's renderer, at the renderer's output size (the display's pixels,
// also where the system counts the window in points): textures painted at the pixel size
// they are shown at, glyphs from SDL_ttf made at that size, trails as triangle strips.
// What stays as it is (most of every screen) is drawn from textures of exactly its size,
// with its tint painted in, so that SDL's software renderer copies them without scaling or
// tinting; what changes from frame to frame is drawn from a few sizes, scaled and tinted as
// it is drawn. Textures and texts are kept in caches bounded by what a screen needs.
// What a frame needs and has not made yet (its pictures, its texts' glyphs) is made first,
// all at once, on the painting workers (see make_missing).
#include "engine/platform/sdl/sdl_renderer.hpp"

#include <algorithm>
#include <cmath>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <cstring>
#include <string_view>
#include <utility>

#include "engine/platform/sdl/renderer_choice.hpp"
#include "engine/platform/sdl/sdl_helpers.hpp"

namespace engine::sdl {
namespace {

// A glow is soft all over: painted at most this large and scaled when drawn.
constexpr int kGlowMaxPx = 128;
constexpr int kMaxPicturePx = 2048;
// The largest side of the picture drawn at more than one pixel a point (16384 square is a gigabyte).
constexpr long long kMaxPictureSide = 16384;
constexpr int kTrailHeadPx = 64;  // the round head of a trail
// Helpers beside the main thread at most: a frame's pictures and glyphs are a dozen or two,
// which four threads make about as soon as eight (the frame waits for the longest glyphs),
// and each thread's allocator keeps some of what it freed.
constexpr int kMostHelpers = 3;

// `s` stretched to w x h in its own format (freed then), or `s` itself where it cannot be.
SDL_Surface* stretched(SDL_Surface* s, int w, int h) {
  SDL_Surface* out = w > 0 && h > 0 ? SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, s->format->format) : nullptr;
  if (out && SDL_SoftStretchLinear(s, nullptr, out, nullptr) == 0) {
    SDL_FreeSurface(s);
    return out;
  }
  if (out) SDL_FreeSurface(out);
  return s;
}

// Where a texture command lands in device pixels.
SDL_FRect device_rect(const DrawCmd& c, float sx, float sy) {
  return {c.rect.pos.x * sx, c.rect.pos.y * sy, c.rect.size.x * sx, c.rect.size.y * sy};
}

// SDL's software renderer draws a copy over the whole pixels of its size: one under a
// pixel wide or high shows nothing.
bool covers_a_pixel(const SDL_FRect& dst) { return dst.w >= 1 && dst.h >= 1; }

// Where SDL's software renderer puts a copy: the whole pixels of its corner and size.
SDL_Rect whole_pixels(const SDL_FRect& d) {
  return {static_cast<int>(d.x), static_cast<int>(d.y), static_cast<int>(d.w), static_cast<int>(d.h)};
}

// Texture sizes are rounded up to steps, so an element that grows in an animation
// reuses a few textures instead of making one every frame.
int quantize(float px) {
  int p = std::max(1, static_cast<int>(std::ceil(px)));
  int step = std::max(4, p / 8);
  return ((p + step - 1) / step) * step;
}

// The size a texture command's picture is painted at: a few sizes, rounded up in steps, so
// that what grows in an animation reuses them; a glow never larger than its cap.
std::pair<int, int> picture_size(const DrawCmd& c, const SDL_FRect& dst) {
  int w = quantize(dst.w), h = quantize(dst.h);
  if (c.texture == "glow") {
    w = std::min(w, kGlowMaxPx);
    h = std::min(h, kGlowMaxPx);
  }
  return {std::clamp(w, 1, kMaxPicturePx), std::clamp(h, 1, kMaxPicturePx)};
}

// A screen's pictures, texts and the pictures they are tinted from, each at least this much.
constexpr std::size_t kCacheFloor = 2u << 20;

Uint32 rgb_of(SDL_Color c) { return static_cast<Uint32>(c.r) << 16 | static_cast<Uint32>(c.g) << 8 | c.b; }
bool is_white(SDL_Color c) { return c.r == 255 && c.g == 255 && c.b == 255; }
SDL_Color opaque(SDL_Color c) { return {c.r, c.g, c.b, 255}; }
constexpr SDL_Color kWhite{255, 255, 255, 255};
SDL_Color ink_of(Uint32 rgb) {
  return {static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb), 255};
}

// The size glyphs are made at for text shown at `want` pixels: whole pixels up to 40,
// steps of 8 above.
int glyph_px(float want) {
  return want <= 40 ? static_cast<int>(std::lround(want)) : ((static_cast<int>(std::ceil(want)) + 7) / 8) * 8;
}

std::size_t mix(std::size_t seed, std::size_t v) { return seed ^ (v + 0x9E3779B97F4A7C15ull + (seed << 6) + (seed >> 2)); }
template <class... T>
std::size_t hash_of(const T&... parts) {
  std::size_t h = 0;
  ((h = mix(h, std::hash<T>()(parts))), ...);
  return h;
}

}  // namespace

SDL_Color to_sdl(Color c) {
  auto b = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

std::size_t SdlRenderer::KeyHash::operator()(const PictureKey& k) const { return hash_of(k.desc, k.w, k.h); }
std::size_t SdlRenderer::KeyHash::operator()(const TextureKey& k) const {
  return mix((*this)(k.picture), hash_of(k.out_w, k.out_h, k.exact, k.tint));
}
std::size_t SdlRenderer::KeyHash::operator()(const TextKey& k) const {
  return hash_of(k.font, k.text, k.px, k.outline_px, k.ink, k.outline_ink, k.exact_size, k.faded);
}
std::size_t SdlRenderer::KeyHash::operator()(const FadedKey& k) const {
  return mix((*this)(k.text), hash_of(k.outline, k.w, k.h, k.alpha, k.own_blend));
}
std::size_t SdlRenderer::KeyHash::operator()(const SeenKey& k) const {
  return hash_of(static_cast<int>(k.kind), k.order, k.name, k.text);
}

SdlRenderer::SdlRenderer(SdlText& text)
    : text_(text),
      textures_([](Tex& t) { SDL_DestroyTexture(t.t); }, kCacheFloor),
      pictures_([](Pixels&) {}, kCacheFloor),
      texts_(
          [](TextTex& t) {
            SDL_DestroyTexture(t.fill.tex.t);
            SDL_DestroyTexture(t.outline.tex.t);
            SDL_FreeSurface(t.fill.pixels);
            SDL_FreeSurface(t.outline.pixels);
          },
          kCacheFloor),
      faded_(
          [](Faded& f) {
            SDL_DestroyTexture(f.t);
            SDL_FreeSurface(f.px);
          },
          0, 1) {}

SdlRenderer::~SdlRenderer() {
  textures_.clear();
  texts_.clear();
  faded_.clear();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (picture_) SDL_FreeSurface(picture_);
}

std::string SdlRenderer::open(SdlWindow& window, const AppOptions& o, bool gpu) {
  window_ = &window;
  density_ = std::clamp(o.pixel_density, 1, 4);
  if (density_ > 1) {
    const std::string why = fit_picture();
    if (!why.empty()) return "cannot draw in the window: " + why;
    if (!o.headless) workers_ = std::make_unique<Workers>(Workers::helpers_for_this_machine(kMostHelpers));
    return "";
  }
  if (gpu) renderer_ = SDL_CreateRenderer(window.sdl(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (renderer_ && !gl_asked_for_by_name(std::getenv("SDL_RENDER_DRIVER")) && gl_is_software()) {
    // A GL rasterizer in software (no GPU, e.g. a virtual display) costs about 80 MB
    // and more CPU than SDL's own software renderer: start over without GL (unless that
    // GL is what was asked for).
    SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    if (std::string error = window.create_without_gl(o); !error.empty()) return error;
  }
  if (!renderer_) renderer_ = SDL_CreateRenderer(window.sdl(), -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) return "cannot draw in the window: " + sdl_error();
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_, &info) == 0) {
    software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    vsync_ = present_waits_for_display(software_, (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0);
  }
  // The first frame's pictures and glyphs are made on them: they start while the window
  // is shown and the first screen is built.
  if (!o.headless) workers_ = std::make_unique<Workers>(Workers::helpers_for_this_machine(kMostHelpers));
  return "";
}

bool SdlRenderer::gl_is_software() {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_, &info) != 0 || std::string_view(info.name).find("opengl") == std::string_view::npos)
    return false;
  using GetString = const unsigned char* (*)(unsigned int);
  auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!get) return false;
  const unsigned char* r = get(0x1F01);  // GL_RENDERER
  return r && gl_renderer_is_software(reinterpret_cast<const char*>(r));
}

// The picture of its own follows the window's size; a renderer made anew has none of the
// old one's textures and glyphs. Beyond kMaxPictureSide pixels a side (a gigabyte) it draws nothing.
std::string SdlRenderer::fit_picture() {
  int ww = 1, wh = 1;
  SDL_GetWindowSize(window_->sdl(), &ww, &wh);
  const long long pw = static_cast<long long>(std::max(1, ww)) * density_, ph = static_cast<long long>(std::max(1, wh)) * density_;
  if (picture_ && picture_->w == pw && picture_->h == ph) return renderer_ ? "" : "no renderer for its picture";
  // Textures belong to the renderer made anew; the painted pictures stay.
  textures_.clear();
  texts_.clear();
  faded_.clear();
  seen_.clear();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (picture_) SDL_FreeSurface(picture_);
  renderer_ = nullptr;
  if (pw > kMaxPictureSide || ph > kMaxPictureSide) {
    picture_ = nullptr;
    return "its picture of " + std::to_string(pw) + " x " + std::to_string(ph) + " pixels (" + std::to_string(ww) + " x " +
           std::to_string(wh) + " points at " + std::to_string(density_) + " pixels a point) is larger than the renderer's limit of " +
           std::to_string(kMaxPictureSide) + " pixels a side";
  }
  picture_ = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(pw), static_cast<int>(ph), 32, SDL_PIXELFORMAT_ARGB8888);
  if (!picture_) return "cannot make its picture of " + std::to_string(pw) + " x " + std::to_string(ph) + " pixels (" + sdl_error() + ")";
  renderer_ = SDL_CreateSoftwareRenderer(picture_);
  if (!renderer_) return sdl_error();
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  return "";
}

void SdlRenderer::present_picture() {
  SDL_Surface* shown = SDL_GetWindowSurface(window_->sdl());
  if (!shown) return;
  SDL_BlitScaled(picture_, nullptr, shown, nullptr);
  SDL_UpdateWindowSurface(window_->sdl());
}

bool SdlRenderer::prepare(const DrawList& list, const Painters& painters, Vec2 logical, double seconds) {
  if (density_ > 1 && !fit_picture().empty()) return true;
  if (!renderer_) return true;
  int pw = 1, ph = 1;
  SDL_GetRendererOutputSize(renderer_, &pw, &ph);
  own_blend_ = find_own_target(pw, ph);  // as the frame's render finds it: what it draws from its pictures needs no texture
  return make_missing(list, painters, static_cast<float>(pw) / logical.x, static_cast<float>(ph) / logical.y, seconds) == 0;
}

void SdlRenderer::render(const DrawList& list, const Painters& painters, Vec2 logical, bool present) {
  if (density_ > 1 && !fit_picture().empty()) return;
  if (!renderer_) return;
  int pw = 1, ph = 1;
  SDL_GetRendererOutputSize(renderer_, &pw, &ph);
  own_blend_ = find_own_target(pw, ph);
  float sx = static_cast<float>(pw) / logical.x, sy = static_cast<float>(ph) / logical.y;
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  seen_next_.clear();
  make_missing(list, painters, sx, sy, 0);
  for (const DrawCmd& c : list.cmds) {
    switch (c.kind) {
      case DrawCmd::Kind::rect: {
        SDL_Color col = to_sdl(c.color);
        if (col.a == 0) break;
        SDL_FRect dst{c.rect.pos.x * sx, c.rect.pos.y * sy, c.rect.size.x * sx, c.rect.size.y * sy};
        // An opaque fill is a plain fill, many times cheaper than a blended one.
        SDL_SetRenderDrawBlendMode(renderer_, col.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
        fill_at(dst);
        break;
      }
      case DrawCmd::Kind::texture: draw_texture(c, sx, sy, painters); break;
      case DrawCmd::Kind::text: draw_text(c, sx, sy); break;
      case DrawCmd::Kind::polyline: draw_polyline(c, sx, sy, painters); break;
    }
  }
  std::swap(seen_, seen_next_);
  textures_.end_frame();
  pictures_.end_frame();
  texts_.end_frame();
  faded_.end_frame();
  give_back_freed_memory();
  if (present && density_ > 1) present_picture();
  else if (present) SDL_RenderPresent(renderer_);
}

// SDL's software renderer draws a window into the window's own picture; where that picture
// holds 0x00RRGGBB pixels, the copies SDL blends slowest (fading text, pictures that grow)
// are blended onto it by the game itself (soft_blend.hpp), exactly as SDL would. Anything
// else (a GPU, a picture of its own at a pixel density above 1, another pixel format) is
// left to SDL.
bool SdlRenderer::find_own_target(int out_w, int out_h) {
  if (!software_ || density_ > 1 || !window_) return false;
  SDL_Surface* s = SDL_GetWindowSurface(window_->sdl());
  if (!s || s->format->format != SDL_PIXELFORMAT_RGB888 || s->w != out_w || s->h != out_h || s->pitch % 4 != 0 ||
      SDL_MUSTLOCK(s))
    return false;
  target_ = PixelTarget{static_cast<std::uint32_t*>(s->pixels), s->pitch / 4, s->w, s->h};
  return true;
}

bool SdlRenderer::read_pixels(std::vector<unsigned char>& rgba, int& w, int& h) {
  if (!renderer_) return false;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  rgba.assign(static_cast<std::size_t>(w) * h * 4, 0);
  return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4) == 0;
}

const SdlRenderer::Seen* SdlRenderer::last_seen(const SeenKey& key) const {
  auto it = seen_.find(key);
  return it == seen_.end() ? nullptr : &it->second;
}

// The command as it was in the last frame (nullptr when it is new); this frame's look is
// kept for the next.
const SdlRenderer::Seen* SdlRenderer::seen(const SeenKey& key, int w, int h, SDL_Color c) {
  seen_next_[key] = Seen{w, h, rgb_of(c)};
  return last_seen(key);
}

// A texture of w x h pixels in `format` (the format SDL would give a surface of it), open for
// its pixels to be written: on SDL's software renderer straight into the texture's own, on
// a GPU into pixels that are then handed to it (see close_texture).
SdlRenderer::OpenTexture SdlRenderer::open_texture(Uint32 format, int w, int h) {
  OpenTexture o;
  o.format = format;
  o.w = w;
  o.h = h;
  o.t = SDL_CreateTexture(renderer_, format, software_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, w, h);
  if (!o.t) return o;
  void* locked = nullptr;
  if (software_ && SDL_LockTexture(o.t, nullptr, &locked, &o.pitch) == 0) {
    o.pixels = static_cast<Uint8*>(locked);
    o.locked = true;
  } else {
    o.pitch = w * 4;
    o.own.assign(static_cast<std::size_t>(o.pitch) * h, 0);
    o.pixels = o.own.data();
  }
  return o;
}

// Whether every pixel of an open texture is opaque (on any thread).
bool SdlRenderer::all_opaque(const OpenTexture& o) {
  int bpp = 0;
  Uint32 rm = 0, gm = 0, bm = 0, am = 0;
  SDL_PixelFormatEnumToMasks(o.format, &bpp, &rm, &gm, &bm, &am);
  if (!am) return true;
  for (int y = 0; y < o.h; ++y) {
    const Uint8* row = o.pixels + static_cast<std::ptrdiff_t>(y) * o.pitch;
    for (int x = 0; x < o.w; ++x) {
      Uint32 p = 0;
      std::memcpy(&p, row + 4 * static_cast<std::ptrdiff_t>(x), 4);
      if ((p & am) != am) return false;
    }
  }
  return true;
}

// The texture of pixels written: blended only where it has transparent pixels; one drawn
// at its own size is sampled at its pixels.
SdlRenderer::Tex SdlRenderer::close_texture(OpenTexture& o, bool exact, bool opaque_all) {
  if (!o.t) return {};
  if (o.locked)
    SDL_UnlockTexture(o.t);
  else
    SDL_UpdateTexture(o.t, nullptr, o.pixels, o.pitch);
  std::vector<Uint8>().swap(o.own);
  SDL_SetTextureBlendMode(o.t, opaque_all ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  if (exact || software_) SDL_SetTextureScaleMode(o.t, SDL_ScaleModeNearest);
  return {std::exchange(o.t, nullptr), o.w, o.h};
}

// A texture of a surface's pixels, in its format (freed then).
SdlRenderer::Tex SdlRenderer::make_texture(SDL_Surface* s, bool exact) {
  if (!s) return {};
  OpenTexture o = open_texture(s->format->format, s->w, s->h);
  if (o.t)
    for (int y = 0; y < s->h; ++y)
      std::memcpy(o.pixels + static_cast<std::ptrdiff_t>(y) * o.pitch,
                  static_cast<const Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch, 4u * static_cast<std::size_t>(s->w));
  SDL_FreeSurface(s);
  return close_texture(o, exact, o.t && all_opaque(o));
}

// Every renderer draws where SDL's software one does, so that a GPU shows the same
// picture: at the whole pixels of a copy's corner and size, and of a fill's (at least one).
void SdlRenderer::copy_at(SDL_Texture* t, const SDL_FRect& d) {
  if (software_) {
    SDL_RenderCopyF(renderer_, t, nullptr, &d);
    return;
  }
  const SDL_Rect at = whole_pixels(d);
  SDL_RenderCopy(renderer_, t, nullptr, &at);
}

void SdlRenderer::fill_at(const SDL_FRect& d) {
  if (software_) {
    SDL_RenderFillRectF(renderer_, &d);
    return;
  }
  SDL_Rect at = whole_pixels(d);
  at.w = std::max(at.w, 1);
  at.h = std::max(at.h, 1);
  SDL_RenderFillRect(renderer_, &at);
}

// How a texture command is drawn this frame, from how it was drawn in the last.
std::optional<SdlRenderer::TextureLook> SdlRenderer::texture_look(const DrawCmd& c, float sx, float sy) const {
  TextureLook look;
  look.dst = device_rect(c, sx, sy);
  look.color = to_sdl(c.color);
  if (!covers_a_pixel(look.dst) || look.color.a == 0) return std::nullopt;  // nothing to see, or faded to nothing
  // SDL's software renderer places a copy at the whole pixels below its corner and
  // makes it as wide as the whole pixels of its width.
  look.at = whole_pixels(look.dst);
  const Seen* last = last_seen(SeenKey{DrawCmd::Kind::texture, c.order, c.texture, {}});
  const bool glow = c.texture == "glow";
  const bool same_size = !last || (last->w == look.at.w && last->h == look.at.h);
  const bool same_tint = !last || last->rgb == rgb_of(look.color);
  const auto [w, h] = picture_size(c, look.dst);
  // The glow's cap makes it a scaled copy of a small picture: kept small, scaled as drawn.
  look.exact = same_size && !glow;
  // The tint is painted in on the software renderer, where tinting as it copies costs
  // several times the copy; a GPU tints for nothing.
  look.fold = software_ && same_tint && !is_white(look.color);
  const SDL_Color tint = look.fold ? opaque(look.color) : kWhite;
  // A picture that is scaled as it is drawn (a ring spreading from a square, a glow),
  // blended by the game itself (see find_own_target) from the painted picture, as SDL
  // would scale, tint, fade and blend it; only where it lies wholly in the picture and is
  // scaled at all (SDL copies what it must cut at an edge, or need not scale, another way).
  const SDL_Rect& at = look.at;
  look.blended_by_game = own_blend_ && !look.exact && (at.w != w || at.h != h) && at.x >= 0 && at.y >= 0 &&
                         at.x + at.w <= target_.w && at.y + at.h <= target_.h;
  look.key = TextureKey{PictureKey{c.texture, w, h}, std::clamp(look.exact ? at.w : w, 1, kMaxPicturePx),
                        std::clamp(look.exact ? at.h : h, 1, kMaxPicturePx), look.exact, rgb_of(tint)};
  return look;
}

void SdlRenderer::draw_texture(const DrawCmd& c, float sx, float sy, const Painters& painters) {
  const std::optional<TextureLook> look = texture_look(c, sx, sy);
  if (!look) return;
  seen(SeenKey{DrawCmd::Kind::texture, c.order, c.texture, {}}, look->at.w, look->at.h, look->color);
  const SDL_Color col = look->color;
  const PictureKey& picture = look->key.picture;
  if (look->blended_by_game)
    if (const Pixels* px = pictures_.find(picture)) {
      SDL_RenderFlush(renderer_);
      blend_scaled(target_, px->data(), picture.w, picture.h, col.r, col.g, col.b, col.a, look->at.x, look->at.y, look->at.w,
                   look->at.h);
      return;
    }
  Tex* t = texture(look->key, painters);
  if (!t || !t->t) return;
  SDL_SetTextureColorMod(t->t, look->fold ? 255 : col.r, look->fold ? 255 : col.g, look->fold ? 255 : col.b);
  SDL_SetTextureAlphaMod(t->t, col.a);
  if (look->exact && t->w == look->at.w && t->h == look->at.h)
    SDL_RenderCopy(renderer_, t->t, nullptr, &look->at);
  else
    copy_at(t->t, look->dst);
}

// Text is made from glyphs at a few sizes (see glyph_px) and scaled a little to the size it
// is shown at. Text that keeps its size is scaled once, when it is made, exactly as SDL
// would scale it on every copy, and then copied as it is; text that grows in an animation
// is scaled as it is drawn, without new glyphs every frame. Its colour is made in, but for
// what changes from frame to frame, on the software renderer. Text that fades or changes
// size (a score flying off) on the software renderer: SDL copies a picture whose alpha it
// must scale as it goes, or that it must scale, through its slowest blitter. Each frame's
// copy is made at its size with its alpha in it instead, sampled as SDL samples a scaled
// copy, and copied as it is.
std::optional<SdlRenderer::TextLook> SdlRenderer::text_look(const DrawCmd& c, float sy) const {
  const float want = c.font_px * sy;
  if (want < 2) return std::nullopt;
  TextLook look;
  look.color = to_sdl(c.color);
  if (look.color.a == 0) return std::nullopt;  // faded to nothing
  look.outline_color = to_sdl(c.outline);
  const int px = glyph_px(want);
  look.k = want / static_cast<float>(px);
  look.size_key = static_cast<int>(std::lround(want * 64));
  const Seen* last = last_seen(SeenKey{DrawCmd::Kind::text, c.order, c.font, c.text});
  look.exact = !last || last->w == look.size_key;
  look.fold = software_ && (!last || last->rgb == rgb_of(look.color));
  const int outline_px = c.outline_px > 0 ? std::max(1, static_cast<int>(std::lround(c.outline_px * sy / look.k))) : 0;
  const SDL_Color ink = look.fold ? opaque(look.color) : kWhite;
  const SDL_Color outline_ink = look.fold ? opaque(look.outline_color) : kWhite;
  look.key = TextKey{c.font, c.text, px, outline_px, rgb_of(ink), outline_px > 0 ? rgb_of(outline_ink) : 0,
                     look.exact ? look.size_key : -1, look.fold && (look.color.a < 255 || !look.exact)};
  return look;
}

// Glyphs in `font` with `ink`, scaled by k once for text that keeps its size, in one known
// format for the copies made from them. On a painting worker or this thread: the font is
// open (and held) and no other thread uses it meanwhile.
SdlRenderer::Glyphs SdlRenderer::make_glyphs(TTF_Font* font, const TextLook& look, SDL_Color ink) {
  Glyphs g;
  if (!font) return g;
  g.surface = TTF_RenderUTF8_Blended(font, look.key.text.c_str(), ink);
  if (!g.surface) return g;
  g.w = g.surface->w;
  g.h = g.surface->h;
  if (look.exact && look.k != 1.0f)
    g.surface = stretched(g.surface, static_cast<int>(static_cast<float>(g.w) * look.k), static_cast<int>(static_cast<float>(g.h) * look.k));
  if (look.key.faded && g.surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
    SDL_Surface* own = SDL_ConvertSurfaceFormat(g.surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(g.surface);
    g.surface = own;
  }
  return g;
}

// A text's parts from their glyphs: kept as pixels for fading copies, else as textures.
SdlRenderer::TextTex SdlRenderer::finish_text(const TextLook& look, Glyphs fill, Glyphs outline) {
  TextTex made;
  auto part = [&](Glyphs& g, TextPart& out) {
    if (look.key.faded)
      out.pixels = g.surface;
    else
      out.tex = make_texture(g.surface, look.exact);
    // The glyphs' own size, as the placing counts with it.
    out.tex.w = g.w;
    out.tex.h = g.h;
  };
  part(fill, made.fill);
  part(outline, made.outline);
  if (outline.surface) made.outline_px = look.key.outline_px;
  return made;
}

// A text not made beforehand (see make_missing), made here and now.
SdlRenderer::TextTex& SdlRenderer::make_text(const TextLook& look) {
  Glyphs fill = make_glyphs(text_.font(look.key.font, look.key.px, 0), look, ink_of(look.key.ink));
  Glyphs outline;
  if (look.key.outline_px > 0)
    outline = make_glyphs(text_.font(look.key.font, look.key.px, look.key.outline_px), look, ink_of(look.key.outline_ink));
  return keep_text(look, fill, outline);
}

SdlRenderer::TextTex& SdlRenderer::keep_text(const TextLook& look, Glyphs fill, Glyphs outline) {
  const std::size_t bytes =
      4u * (static_cast<std::size_t>(fill.w) * fill.h + static_cast<std::size_t>(outline.w) * outline.h) + 64;
  return texts_.put(look.key, finish_text(look, fill, outline), bytes);
}

void SdlRenderer::draw_text(const DrawCmd& c, float sx, float sy) {
  const std::optional<TextLook> look = text_look(c, sy);
  if (!look) return;
  seen(SeenKey{DrawCmd::Kind::text, c.order, c.font, c.text}, look->size_key, 0, look->color);
  TextTex* tt = texts_.find(look->key);
  if (!tt) tt = &make_text(*look);
  if (!tt->fill.drawn()) return;
  const float rx = c.rect.pos.x * sx, ry = c.rect.pos.y * sy, rw = c.rect.size.x * sx, rh = c.rect.size.y * sy;
  const float tw = static_cast<float>(tt->fill.tex.w) * look->k, th = static_cast<float>(tt->fill.tex.h) * look->k;
  float x = rx;
  if (c.align == Align::center) x = rx + (rw - tw) / 2;
  if (c.align == Align::right) x = rx + rw - tw;
  const float y = ry + (rh - th) / 2;
  if (tt->outline.drawn() && look->outline_color.a > 0) {
    const float o = static_cast<float>(tt->outline_px) * look->k;
    copy_text_part(tt->outline, *look, true, x - o, y - o, look->outline_color);
  }
  copy_text_part(tt->fill, *look, false, x, y, look->color);
}

SdlRenderer::TextCopy SdlRenderer::text_copy(const TextPart& part, bool exact, bool own_blend) {
  if (part.pixels) return own_blend ? TextCopy::blended_by_game : TextCopy::faded_texture;
  return exact ? TextCopy::exact_texture : TextCopy::scaled_texture;
}

// One part of a text, its glyphs' corner at (x, y), in `mod`'s colour (where it is not
// made in) and alpha.
void SdlRenderer::copy_text_part(const TextPart& part, const TextLook& look, bool outline, float x, float y, SDL_Color mod) {
  const SDL_FRect d{x, y, static_cast<float>(part.tex.w) * look.k, static_cast<float>(part.tex.h) * look.k};
  const SDL_Rect at = whole_pixels(d);
  const TextCopy how = text_copy(part, look.exact, own_blend_);
  if (how == TextCopy::exact_texture || how == TextCopy::scaled_texture) {
    SDL_SetTextureColorMod(part.tex.t, look.fold ? 255 : mod.r, look.fold ? 255 : mod.g, look.fold ? 255 : mod.b);
    SDL_SetTextureAlphaMod(part.tex.t, mod.a);
    if (how == TextCopy::exact_texture)
      SDL_RenderCopy(renderer_, part.tex.t, nullptr, &at);
    else
      copy_at(part.tex.t, d);
    return;
  }
  if (at.w < 1 || at.h < 1) return;
  const Faded* f = faded_copy(FadedKey{look.key, outline, at.w, at.h, mod.a, own_blend_}, part.pixels);
  if (!f) return;
  if (how == TextCopy::blended_by_game && f->px) {
    SDL_RenderFlush(renderer_);  // what SDL holds back goes under it
    blend_copy(target_, static_cast<const std::uint32_t*>(f->px->pixels) + static_cast<std::ptrdiff_t>(f->y) * (f->px->pitch / 4) + f->x,
               f->px->pitch / 4, f->w, f->h, at.x + f->x, at.y + f->y);
  } else if (how == TextCopy::faded_texture && f->t) {
    const SDL_Rect shown{at.x + f->x, at.y + f->y, f->w, f->h};
    SDL_RenderCopy(renderer_, f->t, nullptr, &shown);
  }
}

// A copy of glyph pixels at w x h with their alpha times `alpha` / 255, as SDL's software
// renderer would draw them scaled and faded: each pixel from the glyph pixel nearest to it
// (in SDL's 16.16 steps), its alpha scaled as SDL scales it. Only the rows and columns that
// show anything are copied onto the picture (a blend of nothing leaves a pixel as it was;
// glyphs have a line's height and margins around their ink). Kept for this frame only.
SdlRenderer::Faded* SdlRenderer::faded_copy(const FadedKey& key, SDL_Surface* glyphs) {
  if (Faded* f = faded_.find(key)) return f;
  const int w = key.w, h = key.h;
  const Uint8 alpha = key.alpha;
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!out) return nullptr;
  const Uint32 step_x = static_cast<Uint32>((static_cast<Uint64>(glyphs->w) << 16) / static_cast<Uint64>(w));
  const Uint32 step_y = static_cast<Uint32>((static_cast<Uint64>(glyphs->h) << 16) / static_cast<Uint64>(h));
  int x0 = w, x1 = -1, y0 = h, y1 = -1;  // the pixels with any alpha, inclusive
  Uint32 sy = step_y / 2;
  for (int y = 0; y < h; ++y, sy += step_y) {
    const auto* src = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(glyphs->pixels) +
                                                      static_cast<std::ptrdiff_t>(std::min<Uint32>(sy >> 16, glyphs->h - 1)) * glyphs->pitch);
    auto* dst = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + static_cast<std::ptrdiff_t>(y) * out->pitch);
    Uint32 sx = step_x / 2;
    int first = w, last = -1;
    for (int x = 0; x < w; ++x, sx += step_x) {
      const Uint32 p = src[std::min<Uint32>(sx >> 16, glyphs->w - 1)];
      const Uint32 a = ((p >> 24) * alpha) / 255;
      dst[x] = (a << 24) | (p & 0x00ffffffu);
      if (a) {
        first = std::min(first, x);
        last = x;
      }
    }
    if (last >= 0) {
      x0 = std::min(x0, first);
      x1 = std::max(x1, last);
      y0 = std::min(y0, y);
      y1 = y;
    }
  }
  Faded made;
  if (y1 >= 0) {
    made = Faded{nullptr, nullptr, x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    if (key.own_blend) {
      made.px = out;
      out = nullptr;
    } else if (SDL_Surface* cut = SDL_CreateRGBSurfaceWithFormatFrom(
                   static_cast<Uint8*>(out->pixels) + static_cast<std::ptrdiff_t>(made.y) * out->pitch + 4 * made.x, made.w,
                   made.h, 32, out->pitch, SDL_PIXELFORMAT_ARGB8888)) {
      made.t = SDL_CreateTextureFromSurface(renderer_, cut);
      SDL_FreeSurface(cut);
      if (made.t) SDL_SetTextureBlendMode(made.t, SDL_BLENDMODE_BLEND);
    }
  }
  SDL_FreeSurface(out);
  return &faded_.put(key, made, static_cast<std::size_t>(w) * h * 4);
}

// A trail: segments that grow from thin and faint (oldest point) to full (newest),
// with round joints.
void SdlRenderer::draw_polyline(const DrawCmd& c, float sx, float sy, const Painters& painters) {
  std::size_t n = c.points.size();
  if (n < 2) return;
  std::vector<SDL_Vertex> verts;
  verts.reserve(n * 6);
  auto vtx = [&](float x, float y, float a) {
    SDL_Color col = to_sdl(c.color.with_alpha(c.color.a * a));
    // At whole pixels, where SDL's software renderer puts a triangle's corners.
    return SDL_Vertex{{std::trunc(x), std::trunc(y)}, col, {0, 0}};
  };
  Tex* disc = texture("disc", kTrailHeadPx, kTrailHeadPx, kTrailHeadPx, kTrailHeadPx, SDL_Color{255, 255, 255, 255}, false, painters);
  for (std::size_t i = 1; i < n; ++i) {
    float f0 = static_cast<float>(i - 1) / static_cast<float>(n - 1), f1 = static_cast<float>(i) / static_cast<float>(n - 1);
    float w0 = c.width * sy * (0.25f + 0.75f * f0) / 2, w1 = c.width * sy * (0.25f + 0.75f * f1) / 2;
    float x0 = c.points[i - 1].x * sx, y0 = c.points[i - 1].y * sy, x1 = c.points[i].x * sx, y1 = c.points[i].y * sy;
    float dx = x1 - x0, dy = y1 - y0, len = std::sqrt(dx * dx + dy * dy);
    if (len < 0.01f) continue;
    float nx = -dy / len, ny = dx / len;
    SDL_Vertex a = vtx(x0 + nx * w0, y0 + ny * w0, f0), b = vtx(x0 - nx * w0, y0 - ny * w0, f0);
    SDL_Vertex cc = vtx(x1 + nx * w1, y1 + ny * w1, f1), d = vtx(x1 - nx * w1, y1 - ny * w1, f1);
    verts.insert(verts.end(), {a, b, cc, b, d, cc});
  }
  if (disc && disc->t) {
    // A round head at the newest point; the segments themselves overlap enough.
    float w = c.width * sy / 2;
    SDL_Color col = to_sdl(c.color);
    SDL_SetTextureColorMod(disc->t, col.r, col.g, col.b);
    SDL_SetTextureAlphaMod(disc->t, col.a);
    SDL_FRect r{c.points.back().x * sx - w, c.points.back().y * sy - w, 2 * w, 2 * w};
    copy_at(disc->t, r);
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  if (!verts.empty()) SDL_RenderGeometry(renderer_, nullptr, verts.data(), static_cast<int>(verts.size()), nullptr, 0);
}

// Every picture and every text's glyphs that the frame draws and that are not made yet are
// made before the frame is drawn, all in one pass, side by side on the painting workers (the
// first frame of a screen paints a dozen pictures, the main menu's large blobs a
// millisecond or more each, and shapes the glyphs of several texts). On the software
// renderer a texture's pixels are written straight into it, here too on the workers:
// opened on this thread while the pictures are painted, filled once they are.
// With `seconds` (a browser's first frame: no threads, and each call short) the same jobs
// are done in turn on this thread until that time is spent, each keeping what it made;
// gives how many are still to be done then (0 without `seconds`).
std::size_t SdlRenderer::make_missing(const DrawList& list, const Painters& painters, float sx, float sy, double seconds) {
  SdlText::Hold hold(text_);  // every font opened here stays open until the glyphs are made
  Missing m = missing(list, painters, sx, sy);
  if (m.pictures.empty() && m.texts.empty() && m.textures.empty()) return 0;
  if (seconds > 0) return Workers::run_in_turn(jobs_in_turn(m, painters), seconds);
  run_on_workers(glyph_and_picture_jobs(m, painters), [&] {
    for (MissingTexture& t : m.textures) t.open = open_texture(SDL_PIXELFORMAT_RGBA32, t.key.out_w, t.key.out_h);
  });
  for (MissingPicture& p : m.pictures) {
    const std::size_t bytes = static_cast<std::size_t>(p.key.w) * p.key.h * 4;
    pictures_.put(p.key, std::move(p.made), bytes);
  }
  std::vector<std::function<void()>> fills;
  for (MissingTexture& t : m.textures)
    if (const Pixels* px = pictures_.find(t.key.picture); px && t.open.t)
      fills.emplace_back([&t, px] {
        fill_from_picture(t.open, *px, t.key);
        t.opaque = all_opaque(t.open);
      });
  run_on_workers(std::move(fills), [&] {
    for (MissingText& t : m.texts) keep_text(t.look, t.fill, t.outline);
  });
  for (MissingTexture& t : m.textures)
    if (t.open.t)
      textures_.put(t.key, close_texture(t.open, t.key.exact, t.opaque), static_cast<std::size_t>(t.key.out_w) * t.key.out_h * 4);
  return 0;
}

// The same work as jobs done one after another on this thread, each whole when it ends: a
// text's glyphs and textures; a picture, painted and kept, with the textures drawn from it;
// a texture whose picture was kept already. Texts first and the largest pictures next, as
// on the workers.
std::vector<std::function<void()>> SdlRenderer::jobs_in_turn(Missing& m, const Painters& painters) {
  std::vector<std::function<void()>> jobs;
  for (const MissingText& t : m.texts) jobs.emplace_back([this, &t] { make_text(t.look); });
  std::sort(m.pictures.begin(), m.pictures.end(),
            [](const MissingPicture& a, const MissingPicture& b) { return a.key.w * a.key.h > b.key.w * b.key.h; });
  auto made_with = [&m](const MissingTexture& t) {
    return std::any_of(m.pictures.begin(), m.pictures.end(), [&t](const MissingPicture& p) { return p.key == t.key.picture; });
  };
  for (const MissingPicture& p : m.pictures)
    jobs.emplace_back([this, &m, &p, &painters] {
      picture(p.key, painters);
      for (const MissingTexture& t : m.textures)
        if (t.key.picture == p.key) texture(t.key, painters);
    });
  for (const MissingTexture& t : m.textures)
    if (!made_with(t)) jobs.emplace_back([this, &t, &painters] { texture(t.key, painters); });
  return jobs;
}

// What the frame draws and is not made yet, each once; the fonts of its texts opened.
SdlRenderer::Missing SdlRenderer::missing(const DrawList& list, const Painters& painters, float sx, float sy) {
  Missing m;
  auto want_picture = [&](const std::string& desc, int w, int h) {
    PictureKey key{desc, w, h};
    if (pictures_.find(key) || !painters.knows(desc)) return;
    for (const MissingPicture& p : m.pictures)
      if (p.key == key) return;
    m.pictures.push_back({std::move(key), {}});
  };
  auto want_texture = [&](const TextureLook& look) {
    want_picture(look.key.picture.desc, look.key.picture.w, look.key.picture.h);
    if (!software_ || look.blended_by_game || !painters.knows(look.key.picture.desc) || textures_.find(look.key)) return;
    for (const MissingTexture& t : m.textures)
      if (t.key == look.key) return;
    m.textures.push_back({look.key, {}, true});
  };
  auto want_text = [&](const DrawCmd& c) {
    std::optional<TextLook> look = text_look(c, sy);
    if (!look || texts_.find(look->key)) return;
    for (const MissingText& t : m.texts)
      if (t.look.key == look->key) return;
    MissingText t;
    t.fill_font = text_.font(look->key.font, look->key.px, 0);
    if (look->key.outline_px > 0) t.outline_font = text_.font(look->key.font, look->key.px, look->key.outline_px);
    t.look = std::move(*look);
    m.texts.push_back(std::move(t));
  };
  for (const DrawCmd& c : list.cmds) {
    if (c.kind == DrawCmd::Kind::polyline && c.points.size() >= 2) want_picture("disc", kTrailHeadPx, kTrailHeadPx);
    if (c.kind == DrawCmd::Kind::text) want_text(c);
    if (c.kind == DrawCmd::Kind::texture)
      if (const std::optional<TextureLook> look = texture_look(c, sx, sy)) want_texture(*look);
  }
  return m;
}

// The glyphs first, the largest pictures next: a job of glyphs cannot be shared out, a large
// picture's rows can, and the frame waits for the longest. One job a font (a text's fill
// and its outline are two): a font is never used by two threads at once.
std::vector<std::function<void()>> SdlRenderer::glyph_and_picture_jobs(Missing& m, const Painters& painters) {
  std::vector<std::function<void()>> jobs;
  std::vector<TTF_Font*> fonts;
  for (const MissingText& t : m.texts)
    for (TTF_Font* f : {t.fill_font, t.outline_font})
      if (f && std::find(fonts.begin(), fonts.end(), f) == fonts.end()) fonts.push_back(f);
  for (TTF_Font* font : fonts)
    jobs.emplace_back([&texts = m.texts, font] {
      for (MissingText& t : texts) {
        if (t.fill_font == font) t.fill = make_glyphs(font, t.look, ink_of(t.look.key.ink));
        if (t.outline_font == font) t.outline = make_glyphs(font, t.look, ink_of(t.look.key.outline_ink));
      }
    });
  std::sort(m.pictures.begin(), m.pictures.end(),
            [](const MissingPicture& a, const MissingPicture& b) { return a.key.w * a.key.h > b.key.w * b.key.h; });
  for (MissingPicture& p : m.pictures) jobs.emplace_back([&p, &painters] { p.made = painters.paint(p.key.desc, p.key.w, p.key.h); });
  return jobs;
}

// What the caches let go of (a screen's pictures and glyphs, a few megabytes when the
// screen changes) lies between what stays, where the allocator keeps it: given back to the
// system once a megabyte or more has gone.
void SdlRenderer::give_back_freed_memory() {
#if defined(__GLIBC__)
  constexpr std::size_t kWorthIt = 1u << 20;
  const std::size_t freed = textures_.freed() + pictures_.freed() + texts_.freed() + faded_.freed();
  if (freed - freed_when_trimmed_ < kWorthIt) return;
  malloc_trim(0);
  freed_when_trimmed_ = freed;
#endif
}

void SdlRenderer::run_on_workers(std::vector<std::function<void()>> jobs, const std::function<void()>& meanwhile) {
  if (jobs.empty()) {
    meanwhile();
    return;
  }
  if (!workers_) workers_ = std::make_unique<Workers>(Workers::helpers_for_this_machine(kMostHelpers));
  workers_->run(std::move(jobs), meanwhile);
#if defined(__GLIBC__)
  // The helpers' allocators keep what they freed while painting: given back at once, so
  // that a few painting threads cost no memory after them.
  malloc_trim(0);
#endif
}

Pixels& SdlRenderer::picture(const PictureKey& key, const Painters& painters) {
  if (Pixels* px = pictures_.find(key)) return *px;
  return pictures_.put(key, painters.paint(key.desc, key.w, key.h), static_cast<std::size_t>(key.w) * key.h * 4);
}

// A picture painted at one size and shown at another (the same, or, for a texture
// that is copied as it is, the whole pixels it is drawn at: scaled once, as SDL would
// scale it on every copy), with a tint painted in (white: none). The painted picture is
// kept apart, so that another tint or size of it is no new painting.
SdlRenderer::Tex* SdlRenderer::texture(const TextureKey& key, const Painters& painters) {
  if (Tex* t = textures_.find(key)) return t;
  Pixels& px = picture(key.picture, painters);
  OpenTexture o = open_texture(SDL_PIXELFORMAT_RGBA32, key.out_w, key.out_h);
  if (o.t) fill_from_picture(o, px, key);
  const Tex made = close_texture(o, key.exact, o.t && all_opaque(o));
  return &textures_.put(key, made, static_cast<std::size_t>(key.out_w) * key.out_h * 4);
}

SdlRenderer::Tex* SdlRenderer::texture(const std::string& desc, int w, int h, int out_w, int out_h, SDL_Color tint,
                                       bool exact, const Painters& painters) {
  return texture(TextureKey{PictureKey{desc, std::clamp(w, 1, kMaxPicturePx), std::clamp(h, 1, kMaxPicturePx)},
                            std::clamp(out_w, 1, kMaxPicturePx), std::clamp(out_h, 1, kMaxPicturePx), exact, rgb_of(tint)},
                 painters);
}

// Straight into an open texture's pixels: the picture, or its stretch (in its own format, as
// SDL stretches), then the tint, as SDL tints a copy: each channel times the tint's, over
// 255, rounded down. On any thread.
void SdlRenderer::fill_from_picture(OpenTexture& o, const Pixels& px, const TextureKey& key) {
  const int w = key.picture.w, h = key.picture.h, out_w = key.out_w, out_h = key.out_h;
  SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(px.data()), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
  SDL_Surface* to = SDL_CreateRGBSurfaceWithFormatFrom(o.pixels, out_w, out_h, 32, o.pitch, SDL_PIXELFORMAT_RGBA32);
  if (from && to && (out_w != w || out_h != h)) {
    SDL_SoftStretchLinear(from, nullptr, to, nullptr);
  } else {
    for (int y = 0; y < std::min(h, out_h); ++y)
      std::memcpy(o.pixels + static_cast<std::ptrdiff_t>(y) * o.pitch, px.data() + static_cast<std::ptrdiff_t>(y) * w * 4,
                  4u * static_cast<std::size_t>(std::min(w, out_w)));
  }
  SDL_FreeSurface(from);
  SDL_FreeSurface(to);
  const SDL_Color tint = ink_of(key.tint);
  if (is_white(tint)) return;
  for (int y = 0; y < out_h; ++y) {
    Uint8* row = o.pixels + static_cast<std::ptrdiff_t>(y) * o.pitch;
    for (int x = 0; x < out_w; ++x) {
      row[4 * x + 0] = static_cast<Uint8>(row[4 * x + 0] * tint.r / 255);
      row[4 * x + 1] = static_cast<Uint8>(row[4 * x + 1] * tint.g / 255);
      row[4 * x + 2] = static_cast<Uint8>(row[4 * x + 2] * tint.b / 255);
    }
  }
}

}  // namespace engine::sdl
