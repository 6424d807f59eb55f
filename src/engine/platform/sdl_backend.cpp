// The SDL2 implementation of the platform boundary: window and renderer, event
// translation, textures and glyphs at the device pixel scale, and audio through
// SDL_mixer (silent when no audio device opens).
#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#if defined(__linux__)
#include <dlfcn.h>
#endif

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <unordered_map>

#include "engine/app.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/text_checks.hpp"
#include "engine/platform/audio_channels.hpp"
#include "engine/platform/backend.hpp"
#include "engine/platform/procedural.hpp"

namespace engine {
namespace {

SDL_Color to_sdl(Color c) {
  auto b = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

// The keys that move and use the keyboard focus.
Key game_key(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_TAB: return Key::tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::enter;
    case SDLK_SPACE: return Key::space;
    case SDLK_LEFT: return Key::left;
    case SDLK_RIGHT: return Key::right;
    case SDLK_UP: return Key::up;
    case SDLK_DOWN: return Key::down;
    default: return Key::none;
  }
}

// Texture sizes are rounded up to steps, so an element that grows in an animation
// reuses a few textures instead of making one every frame.
int quantize(float px) {
  int p = std::max(1, static_cast<int>(std::ceil(px)));
  int step = std::max(4, p / 8);
  return ((p + step - 1) / step) * step;
}

class SdlBackend final : public Backend {
 public:
  ~SdlBackend() override {
    for (auto& [k, t] : textures_) SDL_DestroyTexture(t);
    for (auto& [k, t] : texts_) {
      SDL_DestroyTexture(t.fill);
      if (t.outline) SDL_DestroyTexture(t.outline);
    }
    for (auto& [k, f] : fonts_) TTF_CloseFont(f);
    for (auto& [k, c] : chunks_) Mix_FreeChunk(c);
    if (audio_ok_) Mix_CloseAudio();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (TTF_WasInit()) TTF_Quit();
    SDL_Quit();
#if defined(__linux__)
    if (alsa_) dlclose(alsa_);
#endif
  }

  std::string init(const AppOptions& o, int& w, int& h) override {
    program_ = o.program;
    if (o.headless) {
      // Never touch a display in headless runs; no Mesa either (software framebuffer).
      setenv("SDL_VIDEODRIVER", "offscreen", 0);
      setenv("SDL_RENDER_DRIVER", "software", 0);
      setenv("SDL_AUDIODRIVER", "dummy", 0);
      setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
    }
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) return std::string("cannot open a window: ") + SDL_GetError();
    open_audio();
    if (TTF_Init() != 0) say(std::string("cannot draw text: ") + TTF_GetError());
    const bool gpu = !o.headless && gpu_present();
    if (!gpu) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Hidden until the renderer exists: otherwise SDL maps the window twice.
    Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.window_w, o.window_h, flags);
    if (!window_) return std::string("cannot open a window: ") + SDL_GetError();
    if (gpu)
      renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer_ && gl_is_software()) {
      // A GL rasterizer in software (no GPU, e.g. a virtual display) costs about 80 MB
      // and more CPU than SDL's own software renderer: start over without GL.
      SDL_DestroyRenderer(renderer_);
      renderer_ = nullptr;
      SDL_DestroyWindow(window_);
      SDL_GL_UnloadLibrary();
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
      window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.window_w, o.window_h, flags);
      if (!window_) return std::string("cannot open a window: ") + SDL_GetError();
    }
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) return std::string("cannot draw in the window: ") + SDL_GetError();
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    if (!o.headless) SDL_ShowWindow(window_);
    SDL_GetWindowSize(window_, &w, &h);
    return "";
  }

  // Without a sound device the game runs silent, and says so once.
  void open_audio() {
    quiet_alsa_errors();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      say(std::string("no sound device (") + SDL_GetError() + "): the game runs silent");
      return;
    }
    audio_ok_ = Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
    if (!audio_ok_) {
      say(std::string("no sound device (") + Mix_GetError() + "): the game runs silent");
      return;
    }
    Mix_AllocateChannels(kChannels);
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // The fade works on the device's samples; in another format a stop is a plain halt.
    if (Mix_QuerySpec(&frequency, &format, &channels) && format == AUDIO_S16SYS) {
      fade_frames_ = frequency * kFadeMs / 1000;
      mix_channels_ = channels;
    }
  }

  // ALSA writes its own errors straight to the terminal (eight lines when a machine has no
  // sound card). Its error handler is set in the library SDL loads, so nothing is linked
  // for it; the game tells of a missing device in its own one line.
  void quiet_alsa_errors() {
#if defined(__linux__)
    const char* driver = SDL_getenv("SDL_AUDIODRIVER");
    if (alsa_ || (driver && (std::string_view(driver) == "dummy" || std::string_view(driver) == "disk"))) return;
    alsa_ = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa_) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa_, "snd_lib_error_set_handler"))) set(&ignore_alsa_error);
#endif
  }
  static void ignore_alsa_error(const char*, int, const char*, int, const char*, ...) {}

  // One line on standard error, for what the player should know of the platform.
  void say(const std::string& line) const { std::fprintf(stderr, "%s: %s\n", program_.c_str(), printable(line).c_str()); }

  // Without a graphics device any GL would rasterize in software: SDL's own software
  // renderer does the same work with a fraction of the memory.
  static bool gpu_present() {
#ifdef __linux__
    std::error_code ec;
    if (std::getenv("SDL_RENDER_DRIVER")) return true;  // the user chose
    return std::filesystem::exists("/dev/dri", ec) || std::filesystem::exists("/dev/nvidia0", ec);
#else
    return true;
#endif
  }

  bool gl_is_software() {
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

  double clock_seconds() override {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
  }

  void poll(std::vector<InputEvent>& out, Vec2 logical) override {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    auto to_logical = [&](float x, float y) {
      return Vec2{x * logical.x / static_cast<float>(std::max(1, ww)), y * logical.y / static_cast<float>(std::max(1, wh))};
    };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      InputEvent ie;
      switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
          // Touches arrive as finger events too: count each touch once.
          if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) continue;
          ie.type = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::pointer_press : InputEvent::Type::pointer_release;
          ie.pos = to_logical(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
          break;
        case SDL_MOUSEMOTION:
          if (e.motion.which == SDL_TOUCH_MOUSEID) continue;
          ie.type = InputEvent::Type::pointer_move;
          ie.pos = to_logical(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
          break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
          // One pointer: the first finger down owns it until it lifts.
          if (e.type == SDL_FINGERDOWN) {
            if (finger_ != -1) continue;
            finger_ = e.tfinger.fingerId;
          } else if (e.tfinger.fingerId != finger_) {
            continue;
          }
          ie.type = e.type == SDL_FINGERDOWN ? InputEvent::Type::pointer_press
                    : e.type == SDL_FINGERUP ? InputEvent::Type::pointer_release
                                             : InputEvent::Type::pointer_move;
          if (e.type == SDL_FINGERUP) finger_ = -1;
          ie.pos = {e.tfinger.x * logical.x, e.tfinger.y * logical.y};
          break;
        }
        case SDL_KEYDOWN:
          if (Key k = game_key(e.key.keysym.sym); k != Key::none) {
            // Held arrows and Tab step on; a held Enter or Space acts once.
            if (e.key.repeat && (k == Key::enter || k == Key::space)) continue;
            ie.type = InputEvent::Type::key_press;
            ie.key = k;
            ie.shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
            break;
          }
          if (e.key.repeat) continue;
          if (e.key.keysym.sym != SDLK_ESCAPE && e.key.keysym.sym != SDLK_AC_BACK) continue;
          ie.type = InputEvent::Type::back_request;
          ie.from = e.key.keysym.sym == SDLK_ESCAPE ? BackFrom::escape : BackFrom::back_key;
          break;
        case SDL_QUIT:
          // The system asks the game to end (SDL turns SIGTERM and SIGINT into this): at
          // once, without the back guard, which is there for the player.
          ie.type = InputEvent::Type::quit;
          break;
        case SDL_WINDOWEVENT:
          if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
            // The window's close button is a back request. SDL sends no quit for it (the
            // game keeps its window open when asked to close), so this is the only notice.
            ie.type = InputEvent::Type::back_request;
            ie.from = BackFrom::close_button;
          } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            ie.type = InputEvent::Type::resize;
            ie.width = e.window.data1;
            ie.height = e.window.data2;
          } else if (e.window.event == SDL_WINDOWEVENT_HIDDEN || e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
            ie.type = InputEvent::Type::hidden;
          } else if (e.window.event == SDL_WINDOWEVENT_SHOWN || e.window.event == SDL_WINDOWEVENT_RESTORED ||
                     e.window.event == SDL_WINDOWEVENT_EXPOSED) {
            ie.type = InputEvent::Type::shown;
          } else {
            continue;
          }
          break;
        default:
          continue;
      }
      out.push_back(ie);
    }
  }

  void wait_for_event(double seconds) override { SDL_WaitEventTimeout(nullptr, static_cast<int>(seconds * 1000)); }

  void render(const DrawList& list, Vec2 logical, bool present) override {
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
          SDL_Texture* t = texture(c.texture, quantize(std::abs(dst.w)), quantize(std::abs(dst.h)));
          if (!t) break;
          SDL_SetTextureColorMod(t, col.r, col.g, col.b);
          SDL_SetTextureAlphaMod(t, col.a);
          SDL_RenderCopyF(renderer_, t, nullptr, &dst);
          break;
        }
        case DrawCmd::Kind::text: draw_text(c, sx, sy); break;
        case DrawCmd::Kind::polyline: draw_polyline(c, sx, sy); break;
      }
    }
    if (present) SDL_RenderPresent(renderer_);
  }

  bool read_pixels(std::vector<unsigned char>& rgba, int& w, int& h) override {
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    rgba.assign(static_cast<std::size_t>(w) * h * 4, 0);
    return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4) == 0;
  }

  void set_window_size(int w, int h) override {
    SDL_SetWindowSize(window_, w, h);
    // The App has taken the new size already: the platform's own notice of it (or of an
    // earlier request, arriving late) must not resize the game a second time.
    SDL_PumpEvents();
    SDL_FilterEvents(
        [](void*, SDL_Event* e) -> int {
          return !(e->type == SDL_WINDOWEVENT &&
                   (e->window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e->window.event == SDL_WINDOWEVENT_RESIZED));
        },
        nullptr);
  }

  std::filesystem::path pref_path(const std::string& org, const std::string& app) override {
    char* p = SDL_GetPrefPath(org.c_str(), app.c_str());
    if (!p) return std::filesystem::current_path();
    std::filesystem::path out(p);
    SDL_free(p);
    return out;
  }

  void delay(int ms) override { SDL_Delay(static_cast<Uint32>(std::max(0, ms))); }

  void flush_pointer_events() override {
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_MOUSEMOTION, SDL_MOUSEWHEEL);
    SDL_FlushEvents(SDL_FINGERDOWN, SDL_FINGERMOTION);
  }

  // ----- text
  float text_width(const std::string& file, int px, std::string_view text) override {
    TTF_Font* f = font(file, px, 0);
    if (!f) return 0.55f * static_cast<float>(px) * static_cast<float>(text.size());
    int w = 0, h = 0;
    TTF_SizeUTF8(f, std::string(text).c_str(), &w, &h);
    return static_cast<float>(w);
  }

  // ----- audio
  int play(const std::string& path, bool loop, float volume) override {
    ++generation_;
    if (!audio_ok_) return generation_;
    Mix_Chunk* c = chunk(path);
    if (!c) return generation_;
    // A free channel, chosen here so that its fade is cleared before the sound starts.
    int ch = 0;
    while (ch < kChannels && Mix_Playing(ch)) ++ch;
    if (ch == kChannels) return generation_;
    fades_[static_cast<std::size_t>(ch)].cancel();
    Mix_Volume(ch, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    if (Mix_PlayChannel(ch, c, loop ? -1 : 0) < 0) return generation_;
    handles_.started(generation_, ch);
    return generation_;
  }

  // A sound cut off mid-wave clicks: it fades out over a few milliseconds instead, and its
  // channel is freed once it is silent. Only a handle's own sound is stopped, never a later
  // one that took its channel.
  void stop(int handle) override {
    std::optional<int> ch = handles_.take(handle);
    if (!ch || !audio_ok_ || !Mix_Playing(*ch)) return;
    FadeOut& fade = fades_[static_cast<std::size_t>(*ch)];
    if (fade_frames_ > 0) {
      fade.start(fade_frames_);
      if (Mix_RegisterEffect(*ch, &SdlBackend::fade_effect, nullptr, this) != 0) {
        Mix_ExpireChannel(*ch, kFadeMs + kFadeMargin);
        return;
      }
      fade.cancel();
    }
    Mix_HaltChannel(*ch);
  }

  void set_master_mute(bool muted) override {
    if (audio_ok_) Mix_MasterVolume(muted ? 0 : MIX_MAX_VOLUME);
  }

 private:
  // Runs on the audio thread, for a channel being faded out.
  static void fade_effect(int channel, void* stream, int bytes, void* self) {
    auto* b = static_cast<SdlBackend*>(self);
    if (channel < 0 || channel >= kChannels) return;
    b->fades_[static_cast<std::size_t>(channel)].apply(static_cast<std::int16_t*>(stream), bytes / 2, b->mix_channels_);
  }

  struct TextTex {
    SDL_Texture* fill = nullptr;
    SDL_Texture* outline = nullptr;
    int w = 0, h = 0, ow = 0, oh = 0, outline_px = 0;
  };

  TTF_Font* font(const std::string& file, int px, int outline) {
    px = std::clamp(px, 1, 1000);
    std::string key = file + "@" + std::to_string(px) + "/" + std::to_string(outline);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    auto bytes = resources::find(file);
    TTF_Font* f = nullptr;
    if (bytes) f = TTF_OpenFontRW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1, px);
    if (f && outline > 0) TTF_SetFontOutline(f, outline);
    if (!f && unusable_.insert(file).second)
      say("font '" + file + "' cannot be loaded (" + (bytes ? TTF_GetError() : "not among the game's files") + "): its text is not shown");
    fonts_[key] = f;
    return f;
  }

  SDL_Texture* from_surface(SDL_Surface* s) {
    if (!s) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
    SDL_FreeSurface(s);
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
  }

  void draw_text(const DrawCmd& c, float sx, float sy) {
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
      if (TTF_Font* f = font(c.font, px, 0)) {
        tt.fill = from_surface(TTF_RenderUTF8_Blended(f, c.text.c_str(), SDL_Color{255, 255, 255, 255}));
        if (tt.fill) SDL_QueryTexture(tt.fill, nullptr, nullptr, &tt.w, &tt.h);
      }
      if (opx > 0)
        if (TTF_Font* fo = font(c.font, px, opx)) {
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
  void draw_polyline(const DrawCmd& c, float sx, float sy) {
    std::size_t n = c.points.size();
    if (n < 2) return;
    std::vector<SDL_Vertex> verts;
    verts.reserve(n * 6);
    auto vtx = [&](float x, float y, float a) {
      SDL_Color col = to_sdl(c.color.with_alpha(c.color.a * a));
      return SDL_Vertex{{x, y}, col, {0, 0}};
    };
    SDL_Texture* disc = texture("disc", 64, 64);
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

  SDL_Texture* texture(const std::string& desc, int w, int h) {
    w = std::min(w, 2048);
    h = std::min(h, 2048);
    std::string key = desc + "@" + std::to_string(w) + "x" + std::to_string(h);
    auto it = textures_.find(key);
    if (it != textures_.end()) return it->second;
    if (textures_.size() > 400) {
      for (auto& [k, t] : textures_) SDL_DestroyTexture(t);
      textures_.clear();
    }
    std::vector<std::uint8_t> px = paint_texture(desc, w, h);
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (t) {
      SDL_UpdateTexture(t, nullptr, px.data(), w * 4);
      SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    }
    textures_[key] = t;
    return t;
  }

  void clear_texts() {
    for (auto& [k, t] : texts_) {
      SDL_DestroyTexture(t.fill);
      if (t.outline) SDL_DestroyTexture(t.outline);
    }
    texts_.clear();
  }

  Mix_Chunk* chunk(const std::string& path) {
    auto it = chunks_.find(path);
    if (it != chunks_.end()) return it->second;
    auto bytes = resources::find(path);
    Mix_Chunk* c = nullptr;
    if (bytes) c = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1);
    if (!c) say("sound '" + path + "' cannot be loaded (" + (bytes ? Mix_GetError() : "not among the game's files") + "): it stays silent");
    chunks_[path] = c;
    return c;
  }

  static constexpr int kChannels = 32;
  static constexpr int kFadeMs = 8;        // long enough not to click, short enough to be a stop
  static constexpr int kFadeMargin = 40;   // then the channel, silent, is halted and free again
  std::string program_ = "app";
  void* alsa_ = nullptr;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool audio_ok_ = false;
  SDL_FingerID finger_ = -1;
  std::unordered_map<std::string, SDL_Texture*> textures_;
  std::unordered_map<std::string, TextTex> texts_;
  std::unordered_map<std::string, TTF_Font*> fonts_;
  std::unordered_map<std::string, Mix_Chunk*> chunks_;
  std::set<std::string> unusable_;  // font files already said to be missing
  ChannelHandles handles_{kChannels};
  std::array<FadeOut, kChannels> fades_;
  int fade_frames_ = 0, mix_channels_ = 2;
  int generation_ = 0;
};

}  // namespace

std::unique_ptr<Backend> make_sdl_backend() { return std::make_unique<SdlBackend>(); }

}  // namespace engine
