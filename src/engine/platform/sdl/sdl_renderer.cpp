// The draw list through SDL's renderer, at the renderer's output size (the display's pixels,
// also where the system counts the window in points): textures painted at the pixel size
// they are shown at, glyphs from SDL_ttf made at that size, trails as triangle strips.
// What stays as it is (most of every screen) is drawn from textures of exactly its size,
// with its tint painted in, so that SDL's software renderer copies them without scaling or
// tinting; what changes from frame to frame is drawn from a few sizes, scaled and tinted as
// it is drawn. Textures and texts are kept in caches bounded by what a screen needs.
#include <algorithm>
#include <cmath>
#include <atomic>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <cstring>
#include <system_error>
#include <thread>
#include <tuple>

#include "engine/platform/painters.hpp"
#include "engine/platform/sdl/renderer_choice.hpp"
#include "engine/platform/sdl/sdl_parts.hpp"

namespace engine::sdl {
namespace {

// A glow is soft all over: painted at most this large and scaled when drawn.
constexpr int kGlowMaxPx = 128;
constexpr int kMaxPicturePx = 2048;
// The largest side of the picture drawn at more than one pixel a point (16384 square is a gigabyte).
constexpr long long kMaxPictureSide = 16384;
constexpr int kTrailHeadPx = 64;  // the round head of a trail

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

// The key of a picture painted at w x h in the cache of painted pictures.
std::string picture_key(const std::string& desc, int w, int h) {
  return desc + "@" + std::to_string(w) + "x" + std::to_string(h);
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

}  // namespace

SDL_Color to_sdl(Color c) {
  auto b = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

namespace {

// A screen's pictures, texts and the pictures they are tinted from, each at least this much.
constexpr std::size_t kCacheFloor = 2u << 20;

Uint32 rgb_of(SDL_Color c) { return static_cast<Uint32>(c.r) << 16 | static_cast<Uint32>(c.g) << 8 | c.b; }
bool is_white(SDL_Color c) { return c.r == 255 && c.g == 255 && c.b == 255; }

}  // namespace

SdlRenderer::SdlRenderer(SdlText& text)
    : text_(text),
      textures_([](Tex& t) { SDL_DestroyTexture(t.t); }, kCacheFloor),
      pictures_([](Pixels&) {}, kCacheFloor),
      texts_(
          [](TextTex& t) {
            SDL_DestroyTexture(t.fill.t);
            SDL_DestroyTexture(t.outline.t);
            SDL_FreeSurface(t.fill_px);
            SDL_FreeSurface(t.outline_px_surface);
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
    return why.empty() ? "" : "cannot draw in the window: " + why;
  }
  if (gpu) renderer_ = SDL_CreateRenderer(window.sdl(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (renderer_ && gl_is_software()) {
    // A GL rasterizer in software (no GPU, e.g. a virtual display) costs about 80 MB
    // and more CPU than SDL's own software renderer: start over without GL.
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
  return prepaint(list, painters, static_cast<float>(pw) / logical.x, static_cast<float>(ph) / logical.y, seconds) == 0;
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
  prepaint(list, painters, sx, sy);
  for (const DrawCmd& c : list.cmds) {
    switch (c.kind) {
      case DrawCmd::Kind::rect: {
        SDL_Color col = to_sdl(c.color);
        if (col.a == 0) break;
        SDL_FRect dst{c.rect.pos.x * sx, c.rect.pos.y * sy, c.rect.size.x * sx, c.rect.size.y * sy};
        // An opaque fill is a plain fill, many times cheaper than a blended one.
        SDL_SetRenderDrawBlendMode(renderer_, col.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
        SDL_RenderFillRectF(renderer_, &dst);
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

// The command as it was in the last frame (nullptr when it is new); this frame's look is
// kept for the next.
const SdlRenderer::Seen* SdlRenderer::seen(const std::string& key, int w, int h, SDL_Color c) {
  seen_next_[key] = Seen{w, h, rgb_of(c)};
  auto it = seen_.find(key);
  return it == seen_.end() ? nullptr : &it->second;
}

// A texture in the renderer's own pixel format (which SDL copies fastest), blended only
// where it has transparent pixels; one drawn at its own size is sampled at its pixels.
SdlRenderer::Tex SdlRenderer::make_texture(SDL_Surface* s, bool exact) {
  Tex out;
  if (!s) return out;
  bool opaque = true;
  if (s->format->Amask) {
    const int bpp = s->format->BytesPerPixel;
    for (int y = 0; y < s->h && opaque; ++y) {
      const auto* row = static_cast<const Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
      for (int x = 0; x < s->w; ++x) {
        Uint32 p = 0;
        std::memcpy(&p, row + static_cast<std::ptrdiff_t>(x) * bpp, 4);
        if ((p & s->format->Amask) != s->format->Amask) {
          opaque = false;
          break;
        }
      }
    }
  }
  out.t = SDL_CreateTextureFromSurface(renderer_, s);
  out.w = s->w;
  out.h = s->h;
  SDL_FreeSurface(s);
  if (!out.t) return out;
  SDL_SetTextureBlendMode(out.t, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  if (exact || software_) SDL_SetTextureScaleMode(out.t, SDL_ScaleModeNearest);
  return out;
}

void SdlRenderer::draw_texture(const DrawCmd& c, float sx, float sy, const Painters& painters) {
  const SDL_FRect dst = device_rect(c, sx, sy);
  const SDL_Color col = to_sdl(c.color);
  if (!covers_a_pixel(dst) || col.a == 0) return;  // nothing to see, or faded to nothing
  // SDL's software renderer places a copy at the whole pixels below its corner and
  // makes it as wide as the whole pixels of its width.
  const SDL_Rect at{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w), static_cast<int>(dst.h)};
  const Seen* last = seen(std::to_string(c.order) + "|" + c.texture, at.w, at.h, col);
  const bool glow = c.texture == "glow";
  const bool same_size = !last || (last->w == at.w && last->h == at.h);
  const bool same_tint = !last || last->rgb == rgb_of(col);
  auto [w, h] = picture_size(c, dst);
  // The glow's cap makes it a scaled copy of a small picture: kept small, scaled as drawn.
  const bool exact = same_size && !glow;
  // The tint is painted in on the software renderer, where tinting as it copies costs
  // several times the copy; a GPU tints for nothing.
  const bool fold = software_ && same_tint && !is_white(col);
  const SDL_Color tint = fold ? SDL_Color{col.r, col.g, col.b, 255} : SDL_Color{255, 255, 255, 255};
  // A picture that is scaled as it is drawn (a ring spreading from a square, a glow),
  // blended by the game itself (see find_own_target) from the painted picture, as SDL
  // would scale, tint, fade and blend it; only where it lies wholly in the picture and is
  // scaled at all (SDL copies what it must cut at an edge, or need not scale, another way).
  if (own_blend_ && !exact && (at.w != w || at.h != h) && at.x >= 0 && at.y >= 0 && at.x + at.w <= target_.w &&
      at.y + at.h <= target_.h)
    if (const Pixels* px = pictures_.find(picture_key(c.texture, w, h))) {
      SDL_RenderFlush(renderer_);
      blend_scaled(target_, px->data(), w, h, col.r, col.g, col.b, col.a, at.x, at.y, at.w, at.h);
      return;
    }
  Tex* t = texture(c.texture, w, h, exact ? at.w : w, exact ? at.h : h, tint, exact, painters);
  if (!t || !t->t) return;
  SDL_SetTextureColorMod(t->t, fold ? 255 : col.r, fold ? 255 : col.g, fold ? 255 : col.b);
  SDL_SetTextureAlphaMod(t->t, col.a);
  if (exact && t->w == at.w && t->h == at.h)
    SDL_RenderCopy(renderer_, t->t, nullptr, &at);
  else
    SDL_RenderCopyF(renderer_, t->t, nullptr, &dst);
}

// Text is made from glyphs at a few sizes (whole pixels up to 40, steps of 8 above) and
// scaled a little to the size it is shown at. Text that keeps its size is scaled once,
// when it is made, exactly as SDL would scale it on every copy, and then copied as it is;
// text that grows in an animation is scaled as it is drawn, without new glyphs every frame.
void SdlRenderer::draw_text(const DrawCmd& c, float sx, float sy) {
  const float want = c.font_px * sy;
  if (want < 2) return;
  SDL_Color col = to_sdl(c.color);
  if (col.a == 0) return;  // faded to nothing
  const int px = want <= 40 ? static_cast<int>(std::lround(want)) : ((static_cast<int>(std::ceil(want)) + 7) / 8) * 8;
  const float k = want / static_cast<float>(px);
  const int opx = c.outline_px > 0 ? std::max(1, static_cast<int>(std::lround(c.outline_px * sy / k))) : 0;
  const int size_key = static_cast<int>(std::lround(want * 64));
  const Seen* last = seen(std::to_string(c.order) + "|" + c.font + "|" + c.text, size_key, 0, col);
  const bool exact = !last || last->w == size_key;
  // Its colour is made in, but for what changes from frame to frame, on the software renderer.
  const bool fold = software_ && (!last || last->rgb == rgb_of(col));
  // Text that fades or changes size (a score flying off) on the software renderer: SDL
  // copies a picture whose alpha it must scale as it goes, or that it must scale, through
  // its slowest blitter. Each frame's copy is made at its size with its alpha in it
  // instead, sampled as SDL samples a scaled copy, and copied as it is.
  const bool faded = fold && (col.a < 255 || !exact);
  const SDL_Color ink = fold ? SDL_Color{col.r, col.g, col.b, 255} : SDL_Color{255, 255, 255, 255};
  const SDL_Color oc = to_sdl(c.outline);
  const SDL_Color oink = fold ? SDL_Color{oc.r, oc.g, oc.b, 255} : SDL_Color{255, 255, 255, 255};
  std::string key = c.font + "|" + std::to_string(px) + "|" + std::to_string(opx) + "|" + std::to_string(rgb_of(ink)) +
                    "|" + std::to_string(opx > 0 ? rgb_of(oink) : 0) + "|" + (exact ? std::to_string(size_key) : "~") +
                    (faded ? "|f" : "|") + c.text;
  TextTex* tt = texts_.find(key);
  if (!tt) {
    TextTex made;
    // A glyph picture, scaled by k once for text that keeps its size.
    auto make = [&](SDL_Surface* s, Tex& out, int& w, int& h) {
      if (!s) return;
      w = s->w;
      h = s->h;
      if (exact && k != 1.0f)
        s = stretched(s, static_cast<int>(static_cast<float>(s->w) * k), static_cast<int>(static_cast<float>(s->h) * k));
      if (faded) {
        // Kept as pixels in one known format for the copies made from it.
        SDL_Surface* own = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(s);
        (&out == &made.fill ? made.fill_px : made.outline_px_surface) = own;
        return;
      }
      out = make_texture(s, exact);
    };
    int fw = 0, fh = 0, ow = 0, oh = 0;
    if (TTF_Font* f = text_.font(c.font, px, 0)) make(TTF_RenderUTF8_Blended(f, c.text.c_str(), ink), made.fill, fw, fh);
    if (opx > 0)
      if (TTF_Font* fo = text_.font(c.font, px, opx)) {
        make(TTF_RenderUTF8_Blended(fo, c.text.c_str(), oink), made.outline, ow, oh);
        made.outline_px = opx;
      }
    // The glyphs' own size, as the placing below counts with it.
    made.fill.w = fw;
    made.fill.h = fh;
    made.outline.w = ow;
    made.outline.h = oh;
    const std::size_t bytes = 4u * (static_cast<std::size_t>(fw) * fh + static_cast<std::size_t>(ow) * oh) + 64;
    tt = &texts_.put(key, made, bytes);
  }
  if (!tt->fill.t && !tt->fill_px) return;
  float rx = c.rect.pos.x * sx, ry = c.rect.pos.y * sy, rw = c.rect.size.x * sx, rh = c.rect.size.y * sy;
  const float tw = static_cast<float>(tt->fill.w) * k, th = static_cast<float>(tt->fill.h) * k;
  float x = rx;
  if (c.align == Align::center) x = rx + (rw - tw) / 2;
  if (c.align == Align::right) x = rx + rw - tw;
  float y = ry + (rh - th) / 2;
  auto copy = [&](const Tex& t, float x0, float y0, SDL_Color mod) {
    if (SDL_Surface* glyphs = &t == &tt->fill ? tt->fill_px : tt->outline_px_surface) {
      const SDL_FRect d{x0, y0, static_cast<float>(t.w) * k, static_cast<float>(t.h) * k};
      const SDL_Rect at{static_cast<int>(d.x), static_cast<int>(d.y), static_cast<int>(d.w), static_cast<int>(d.h)};
      if (at.w < 1 || at.h < 1) return;
      const Faded* f = faded_copy(key + (&t == &tt->fill ? "|fill" : "|outline"), glyphs, at.w, at.h, mod.a);
      if (!f) return;
      if (f->px && own_blend_) {
        SDL_RenderFlush(renderer_);  // what SDL holds back goes under it
        blend_copy(target_, static_cast<const std::uint32_t*>(f->px->pixels) + static_cast<std::ptrdiff_t>(f->y) * (f->px->pitch / 4) + f->x,
                   f->px->pitch / 4, f->w, f->h, at.x + f->x, at.y + f->y);
      } else if (f->t) {
        const SDL_Rect part{at.x + f->x, at.y + f->y, f->w, f->h};
        SDL_RenderCopy(renderer_, f->t, nullptr, &part);
      }
      return;
    }
    SDL_SetTextureColorMod(t.t, fold ? 255 : mod.r, fold ? 255 : mod.g, fold ? 255 : mod.b);
    SDL_SetTextureAlphaMod(t.t, mod.a);
    const SDL_FRect d{x0, y0, static_cast<float>(t.w) * k, static_cast<float>(t.h) * k};
    if (exact) {
      // Where SDL's software renderer puts a copy: the whole pixels of its corner and size.
      const SDL_Rect at{static_cast<int>(d.x), static_cast<int>(d.y), static_cast<int>(d.w), static_cast<int>(d.h)};
      SDL_RenderCopy(renderer_, t.t, nullptr, &at);
    } else {
      SDL_RenderCopyF(renderer_, t.t, nullptr, &d);
    }
  };
  if ((tt->outline.t || tt->outline_px_surface) && oc.a > 0) {
    const float o = static_cast<float>(tt->outline_px) * k;
    copy(tt->outline, x - o, y - o, oc);
  }
  copy(tt->fill, x, y, col);
}

// A copy of glyph pixels at w x h with their alpha times `alpha` / 255, as SDL's software
// renderer would draw them scaled and faded: each pixel from the glyph pixel nearest to it
// (in SDL's 16.16 steps), its alpha scaled as SDL scales it. Only the rows and columns that
// show anything are copied onto the picture (a blend of nothing leaves a pixel as it was;
// glyphs have a line's height and margins around their ink). Kept for this frame only.
SdlRenderer::Faded* SdlRenderer::faded_copy(const std::string& key, SDL_Surface* glyphs, int w, int h, Uint8 alpha) {
  const std::string k =
      key + "|" + std::to_string(w) + "x" + std::to_string(h) + "|" + std::to_string(alpha) + (own_blend_ ? "|own" : "");
  if (Faded* f = faded_.find(k)) return f;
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
    if (own_blend_) {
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
  return &faded_.put(k, made, static_cast<std::size_t>(w) * h * 4);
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
    return SDL_Vertex{{x, y}, col, {0, 0}};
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
    SDL_RenderCopyF(renderer_, disc->t, nullptr, &r);
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  if (!verts.empty()) SDL_RenderGeometry(renderer_, nullptr, verts.data(), static_cast<int>(verts.size()), nullptr, 0);
}

// Every picture of the frame that is not painted yet is painted before the frame is drawn,
// all in one pass, side by side on the machine's cores (the first frame of a screen
// paints a dozen, the main menu's large blobs a millisecond or more each).
std::size_t SdlRenderer::prepaint(const DrawList& list, const Painters& painters, float sx, float sy, double seconds) {
  std::vector<std::tuple<std::string, std::string, int, int>> missing;  // key, picture, size
  auto want = [&](const std::string& desc, int w, int h) {
    std::string key = picture_key(desc, w, h);
    if (pictures_.find(key) || !painters.knows(desc)) return;
    for (const auto& m : missing)
      if (std::get<0>(m) == key) return;
    missing.emplace_back(std::move(key), desc, w, h);
  };
  for (const DrawCmd& c : list.cmds) {
    if (c.kind == DrawCmd::Kind::polyline && c.points.size() >= 2) want("disc", kTrailHeadPx, kTrailHeadPx);
    if (c.kind != DrawCmd::Kind::texture) continue;
    const SDL_FRect dst = device_rect(c, sx, sy);
    if (!covers_a_pixel(dst) || to_sdl(c.color).a == 0) continue;  // as draw_texture skips them
    const auto [w, h] = picture_size(c, dst);
    want(c.texture, w, h);
  }
  if (missing.empty()) return 0;
  std::vector<Pixels> made(missing.size());
  if (seconds > 0) {
    // One after another, for as long as it was given (the first one whatever it takes).
    const auto clock = [] { return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency()); };
    const double until = clock() + seconds;
    std::size_t done = 0;
    for (; done < missing.size() && (done == 0 || clock() < until); ++done) {
      const auto& [key, desc, w, h] = missing[done];
      pictures_.put(key, painters.paint(desc, w, h), static_cast<std::size_t>(w) * h * 4);
    }
    return missing.size() - done;
  }
  auto paint = [&](std::size_t i) {
    const auto& [key, desc, w, h] = missing[i];
    made[i] = painters.paint(desc, w, h);
  };
  // Each helper takes the next picture not yet taken; this thread is one of them, and
  // paints them all where there are no helpers to be had.
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i; (i = next.fetch_add(1)) < missing.size();) paint(i);
  };
  std::vector<std::thread> helpers;
#if !defined(__EMSCRIPTEN__)
  const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
  try {
    for (std::size_t t = 1; t < std::min(cores, missing.size()); ++t) helpers.emplace_back(work);
  } catch (const std::system_error&) {  // fewer helpers, or none
  }
#endif
  work();
  for (std::thread& t : helpers) t.join();
#if defined(__GLIBC__)
  // The helpers' allocators keep what they freed while painting: given back at once, so
  // that a few painting threads cost no memory after them.
  if (!helpers.empty()) malloc_trim(0);
#endif
  for (std::size_t i = 0; i < missing.size(); ++i) {
    const auto& [key, desc, w, h] = missing[i];
    pictures_.put(key, std::move(made[i]), static_cast<std::size_t>(w) * h * 4);
  }
  return 0;
}

// A picture painted at one size and shown at another (the same, or, for a texture
// that is copied as it is, the whole pixels it is drawn at: scaled once, as SDL would
// scale it on every copy), with a tint painted in (white: none). The painted picture is
// kept apart, so that another tint or size of it is no new painting.
SdlRenderer::Tex* SdlRenderer::texture(const std::string& desc, int w, int h, int out_w, int out_h, SDL_Color tint,
                                       bool exact, const Painters& painters) {
  w = std::clamp(w, 1, kMaxPicturePx);
  h = std::clamp(h, 1, kMaxPicturePx);
  out_w = std::clamp(out_w, 1, kMaxPicturePx);
  out_h = std::clamp(out_h, 1, kMaxPicturePx);
  const std::string painted = picture_key(desc, w, h);
  const std::string key = painted + (exact ? "=" : "~") + std::to_string(out_w) + "x" + std::to_string(out_h) + "/" +
                          std::to_string(rgb_of(tint));
  if (Tex* t = textures_.find(key)) return t;
  Pixels* px = pictures_.find(painted);
  if (!px) px = &pictures_.put(painted, painters.paint(desc, w, h), static_cast<std::size_t>(w) * h * 4);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px->data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
  if (s && (out_w != w || out_h != h)) s = stretched(s, out_w, out_h);
  if (s && !is_white(tint)) {
    // As SDL tints a copy: each channel times the tint's, over 255, rounded down.
    if (s->pixels == px->data()) {
      SDL_Surface* own = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(s);
      s = own;
    }
    if (s)
      for (int y = 0; y < s->h; ++y) {
        Uint8* row = static_cast<Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
        for (int x = 0; x < s->w; ++x) {
          row[4 * x + 0] = static_cast<Uint8>(row[4 * x + 0] * tint.r / 255);
          row[4 * x + 1] = static_cast<Uint8>(row[4 * x + 1] * tint.g / 255);
          row[4 * x + 2] = static_cast<Uint8>(row[4 * x + 2] * tint.b / 255);
        }
      }
  }
  Tex made = make_texture(s, exact);
  return &textures_.put(key, made, static_cast<std::size_t>(out_w) * out_h * 4);
}

}  // namespace engine::sdl
