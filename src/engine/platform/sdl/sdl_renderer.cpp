// The draw list through SDL's renderer, at the renderer's output size (the display's pixels,
// also where the system counts the window in points): textures painted at the pixel size
// they are shown at (cached), glyphs from SDL_ttf made at that size, trails as triangle
// strips.
#include <algorithm>
#include <cmath>

#include "engine/platform/painters.hpp"
#include "engine/platform/sdl/sdl_parts.hpp"

namespace engine::sdl {
namespace {

// Texture sizes are rounded up to steps, so an element that grows in an animation
// reuses a few textures instead of making one every frame.
int quantize(float px) {
  int p = std::max(1, static_cast<int>(std::ceil(px)));
  int step = std::max(4, p / 8);
  return ((p + step - 1) / step) * step;
}

}  // namespace

SDL_Color to_sdl(Color c) {
  auto b = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

SdlRenderer::~SdlRenderer() {
  clear_textures();
  clear_texts();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (picture_) SDL_FreeSurface(picture_);
}

std::string SdlRenderer::open(SdlWindow& window, const AppOptions& o, bool gpu) {
  window_ = &window;
  density_ = std::clamp(o.pixel_density, 1, 4);
  if (density_ > 1) return fit_picture() ? "" : std::string("cannot draw in the window: ") + SDL_GetError();
  if (gpu) renderer_ = SDL_CreateRenderer(window.sdl(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (renderer_ && gl_is_software()) {
    // A GL rasterizer in software (no GPU, e.g. a virtual display) costs about 80 MB
    // and more CPU than SDL's own software renderer: start over without GL.
    SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    if (std::string error = window.create_without_gl(o); !error.empty()) return error;
  }
  if (!renderer_) renderer_ = SDL_CreateRenderer(window.sdl(), -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) return std::string("cannot draw in the window: ") + SDL_GetError();
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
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
  if (!r) return false;
  std::string_view name(reinterpret_cast<const char*>(r));
  return name.find("llvmpipe") != std::string_view::npos || name.find("softpipe") != std::string_view::npos ||
         name.find("swrast") != std::string_view::npos || name.find("Software") != std::string_view::npos;
}

// The picture of its own follows the window's size; a renderer made anew has none of the
// old one's textures and glyphs. Beyond 16384 pixels a side (a gigabyte) it draws nothing.
bool SdlRenderer::fit_picture() {
  int ww = 1, wh = 1;
  SDL_GetWindowSize(window_->sdl(), &ww, &wh);
  const long long pw = static_cast<long long>(std::max(1, ww)) * density_, ph = static_cast<long long>(std::max(1, wh)) * density_;
  if (picture_ && picture_->w == pw && picture_->h == ph) return renderer_ != nullptr;
  clear_textures();
  clear_texts();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (picture_) SDL_FreeSurface(picture_);
  renderer_ = nullptr;
  picture_ = pw <= 16384 && ph <= 16384
                 ? SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(pw), static_cast<int>(ph), 32, SDL_PIXELFORMAT_ARGB8888)
                 : nullptr;
  if (picture_) renderer_ = SDL_CreateSoftwareRenderer(picture_);
  if (renderer_) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  return renderer_ != nullptr;
}

void SdlRenderer::present_picture() {
  SDL_Surface* shown = SDL_GetWindowSurface(window_->sdl());
  if (!shown) return;
  SDL_BlitScaled(picture_, nullptr, shown, nullptr);
  SDL_UpdateWindowSurface(window_->sdl());
}

void SdlRenderer::render(const DrawList& list, const Painters& painters, Vec2 logical, bool present) {
  if (density_ > 1 && !fit_picture()) return;
  if (!renderer_) return;
  int pw = 1, ph = 1;
  SDL_GetRendererOutputSize(renderer_, &pw, &ph);
  float sx = static_cast<float>(pw) / logical.x, sy = static_cast<float>(ph) / logical.y;
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  for (const DrawCmd& c : list.cmds) {
    SDL_FRect dst{c.rect.pos.x * sx, c.rect.pos.y * sy, c.rect.size.x * sx, c.rect.size.y * sy};
    SDL_Color col = to_sdl(c.color);
    switch (c.kind) {
      case DrawCmd::Kind::rect:
        SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
        SDL_RenderFillRectF(renderer_, &dst);
        break;
      case DrawCmd::Kind::texture: {
        if (dst.w < 0.5f || dst.h < 0.5f) break;
        SDL_Texture* t = texture(c.texture, quantize(std::abs(dst.w)), quantize(std::abs(dst.h)), painters);
        if (!t) break;
        SDL_SetTextureColorMod(t, col.r, col.g, col.b);
        SDL_SetTextureAlphaMod(t, col.a);
        SDL_RenderCopyF(renderer_, t, nullptr, &dst);
        break;
      }
      case DrawCmd::Kind::text: draw_text(c, sx, sy); break;
      case DrawCmd::Kind::polyline: draw_polyline(c, sx, sy, painters); break;
    }
  }
  if (present && density_ > 1) present_picture();
  else if (present) SDL_RenderPresent(renderer_);
}

bool SdlRenderer::read_pixels(std::vector<unsigned char>& rgba, int& w, int& h) {
  if (!renderer_) return false;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  rgba.assign(static_cast<std::size_t>(w) * h * 4, 0);
  return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4) == 0;
}

SDL_Texture* SdlRenderer::from_surface(SDL_Surface* s) {
  if (!s) return nullptr;
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
  SDL_FreeSurface(s);
  if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  return t;
}

void SdlRenderer::draw_text(const DrawCmd& c, float sx, float sy) {
  // Text that grows in an animation is drawn from glyphs made at a few sizes and scaled
  // a little, instead of making new glyphs every frame.
  const float want = c.font_px * sy;
  if (want < 2) return;
  int px = want <= 40 ? static_cast<int>(std::lround(want)) : ((static_cast<int>(std::ceil(want)) + 7) / 8) * 8;
  const float k = want / static_cast<float>(px);
  int opx = c.outline_px > 0 ? std::max(1, static_cast<int>(std::lround(c.outline_px * sy / k))) : 0;
  std::string key = c.font + "|" + std::to_string(px) + "|" + std::to_string(opx) + "|" + c.text;
  auto it = texts_.find(key);
  if (it == texts_.end()) {
    if (texts_.size() > 600) clear_texts();
    TextTex tt;
    if (TTF_Font* f = text_.font(c.font, px, 0)) {
      tt.fill = from_surface(TTF_RenderUTF8_Blended(f, c.text.c_str(), SDL_Color{255, 255, 255, 255}));
      if (tt.fill) SDL_QueryTexture(tt.fill, nullptr, nullptr, &tt.w, &tt.h);
    }
    if (opx > 0)
      if (TTF_Font* fo = text_.font(c.font, px, opx)) {
        tt.outline = from_surface(TTF_RenderUTF8_Blended(fo, c.text.c_str(), SDL_Color{255, 255, 255, 255}));
        if (tt.outline) SDL_QueryTexture(tt.outline, nullptr, nullptr, &tt.ow, &tt.oh);
        tt.outline_px = opx;
      }
    it = texts_.emplace(key, tt).first;
  }
  const TextTex& tt = it->second;
  if (!tt.fill) return;
  float rx = c.rect.pos.x * sx, ry = c.rect.pos.y * sy, rw = c.rect.size.x * sx, rh = c.rect.size.y * sy;
  const float tw = static_cast<float>(tt.w) * k, th = static_cast<float>(tt.h) * k;
  float x = rx;
  if (c.align == Align::center) x = rx + (rw - tw) / 2;
  if (c.align == Align::right) x = rx + rw - tw;
  float y = ry + (rh - th) / 2;
  if (tt.outline) {
    SDL_Color oc = to_sdl(c.outline);
    SDL_SetTextureColorMod(tt.outline, oc.r, oc.g, oc.b);
    SDL_SetTextureAlphaMod(tt.outline, oc.a);
    const float o = static_cast<float>(tt.outline_px) * k;
    SDL_FRect od{x - o, y - o, static_cast<float>(tt.ow) * k, static_cast<float>(tt.oh) * k};
    SDL_RenderCopyF(renderer_, tt.outline, nullptr, &od);
  }
  SDL_Color col = to_sdl(c.color);
  SDL_SetTextureColorMod(tt.fill, col.r, col.g, col.b);
  SDL_SetTextureAlphaMod(tt.fill, col.a);
  SDL_FRect d{x, y, tw, th};
  SDL_RenderCopyF(renderer_, tt.fill, nullptr, &d);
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
  SDL_Texture* disc = texture("disc", 64, 64, painters);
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
  if (disc) {
    // A round head at the newest point; the segments themselves overlap enough.
    float w = c.width * sy / 2;
    SDL_Color col = to_sdl(c.color);
    SDL_SetTextureColorMod(disc, col.r, col.g, col.b);
    SDL_SetTextureAlphaMod(disc, col.a);
    SDL_FRect r{c.points.back().x * sx - w, c.points.back().y * sy - w, 2 * w, 2 * w};
    SDL_RenderCopyF(renderer_, disc, nullptr, &r);
  }
  if (!verts.empty()) SDL_RenderGeometry(renderer_, nullptr, verts.data(), static_cast<int>(verts.size()), nullptr, 0);
}

SDL_Texture* SdlRenderer::texture(const std::string& desc, int w, int h, const Painters& painters) {
  w = std::min(w, 2048);
  h = std::min(h, 2048);
  std::string key = desc + "@" + std::to_string(w) + "x" + std::to_string(h);
  auto it = textures_.find(key);
  if (it != textures_.end()) return it->second;
  if (textures_.size() > 400) clear_textures();
  Pixels px = painters.paint(desc, w, h);
  SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
  if (t) {
    SDL_UpdateTexture(t, nullptr, px.data(), w * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  }
  textures_[key] = t;
  return t;
}

void SdlRenderer::clear_textures() {
  for (auto& [k, t] : textures_)
    if (t) SDL_DestroyTexture(t);
  textures_.clear();
}

void SdlRenderer::clear_texts() {
  for (auto& [k, t] : texts_) {
    if (t.fill) SDL_DestroyTexture(t.fill);
    if (t.outline) SDL_DestroyTexture(t.outline);
  }
  texts_.clear();
}

}  // namespace engine::sdl
