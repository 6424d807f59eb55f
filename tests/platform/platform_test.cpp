// The SDL platform under the App, fed and read through SDL itself: what the window and
// the system ask for, what it says when a font or a sound is missing, how text is
// measured in the game's font, how soft edges are drawn (read back from a screenshot),
// how a stopped sound ends and that the sound device sleeps while
// nothing plays (read from SDL's disk device).
#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <numbers>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app.hpp"
#include "engine/core/resources.hpp"
#include "engine/platform/audio_channels.hpp"
#include "engine/platform/sdl/renderer_choice.hpp"
#include "engine/platform/sdl/sdl_audio.hpp"
#include "engine/platform/sdl/sdl_text.hpp"
#include "engine/platform/sdl/soft_blend.hpp"
#include "engine/widgets/label.hpp"
#include "engine/widgets/sound_player.hpp"
#include "engine/widgets/sprite.hpp"
#include "game/assets.hpp"
#include "game/menus/exit_guard.hpp"
#include "game/state/global.hpp"
#include "support/harness.hpp"
#include "support/picture.hpp"

using namespace engine;
using testing_support::TestApp;
using testing_support::lines_of;

namespace {

void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

SDL_Event window_close() {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_CLOSE;
  return e;
}

SDL_Event escape_key() {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_ESCAPE;
  return e;
}

SDL_Event system_quit() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  return e;
}

}  // namespace

// The window's close button and Escape are the same back request: on the game screen the
// first shows the notice, the second goes home, the third (within the second) quits. The
// notice names the one that asked.
TEST(PlatformEvents, TheWindowsCloseButtonIsABackRequestLikeEscape) {
  struct Case {
    const char* what;
    SDL_Event event;
    const char* home;   // the notice on the game screen
    const char* leave;  // and on the main menu
  };
  for (const Case& c : {Case{"close button", window_close(), "close again for the main menu", "close again to leave the game"},
                        Case{"Escape", escape_key(), "press Esc again for the main menu", "press Esc again to leave the game"}}) {
    SCOPED_TRACE(c.what);
    TestApp t(true);
    game::global(*t.app)->selection = {"red", 1, 3};
    ASSERT_TRUE(t.app->change_scene("scenes/ventanas/Game"));
    t.drive->frames(1);
    push(c.event);
    t.drive->frames(1);
    EXPECT_TRUE(t.state()["guard"]["notice"].get<bool>());
    EXPECT_EQ(t.state()["guard"]["text"], c.home);
    EXPECT_EQ(t.app->current_scene()->name(), "Game");
    push(c.event);
    t.drive->frames(1);
    EXPECT_EQ(t.app->current_scene()->name(), "Main");
    EXPECT_EQ(t.state()["guard"]["text"], c.leave);
    EXPECT_FALSE(t.app->quitting());
    push(c.event);
    t.drive->frames(1);
    EXPECT_TRUE(t.app->quitting());
  }
}

// A quit from the system (what SDL makes of SIGTERM or SIGINT) ends the loop in the frame
// it arrives, on any screen, and the guard never hears of it.
TEST(PlatformEvents, TheSystemsQuitEndsTheGameAtOnceWithoutTheGuard) {
  TestApp t(true);
  game::global(*t.app)->selection = {"red", 1, 3};
  ASSERT_TRUE(t.app->change_scene("scenes/ventanas/Game"));
  t.drive->frames(1);
  push(system_quit());
  t.app->step();
  ASSERT_TRUE(t.app->quitting());
  EXPECT_FALSE(t.state()["guard"]["salir"].get<bool>());
  EXPECT_FALSE(t.state()["guard"]["notice"].get<bool>());
  EXPECT_EQ(t.app->run(), 0);
}

// A font or a sound the game cannot load is told once, in one line naming it, and the
// game goes on: text in that font is not drawn, the sound stays silent and still ends.
// What the game copies is on SDL's clipboard, whole (every byte of UTF-8, the line as it
// is), and a later copy replaces it.
TEST(PlatformClipboard, ACopiedTextIsOnSdlsClipboard) {
  TestApp t;
  for (const std::string text : {"Velmo Pilvex 2027-01-05: gold, 40 moves", "ñ · ★ 3", ""}) {
    ASSERT_TRUE(t.app->copy_to_clipboard(text)) << SDL_GetError();
    char* got = SDL_GetClipboardText();
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(std::string(got), text);
    SDL_free(got);
  }
}

TEST(PlatformMessages, AMissingFontOrSoundIsSaidOnceAndTheGameGoesOn) {
  static const unsigned char kNotAWav[] = "RIFF\x04\0\0\0WAVEjunk";
  static const std::array<Resource, 1> kDamaged{{{"resources/sounds/damaged.wav", kNotAWav, sizeof kNotAWav}}};
  resources::add(kDamaged);
  TestApp t(false, 720, 1280, true);  // with a sound device: without one no sound is loaded
  testing::internal::CaptureStderr();
  Element& root = t.app->root();
  for (int px : {30, 60}) {
    Font* font = t.app->make_font(root, px, "resources/fonts/missing.ttf");
    auto* label = root.add_child(std::make_unique<Label>("label", font, "seven"));
    label->set_size({400, 100});
    EXPECT_GT(font->text_width("seven"), 0.0f) << "measured by an estimate, so layouts still fit";
  }
  int ended = 0;
  for (const char* sound : {"resources/sounds/missing.wav", "resources/sounds/damaged.wav"}) {
    auto* player = root.add_child(std::make_unique<SoundPlayer>("sound"));
    player->finished.connect([&] { ++ended; });
    player->set_stream(sound);
    for (int i = 0; i < 2; ++i) {
      player->play();
      t.drive->frames(2);
      t.app->render_frame();
    }
  }
  const std::vector<std::string> said = lines_of(testing::internal::GetCapturedStderr());
  ASSERT_EQ(said.size(), 3u) << testing::PrintToString(said);
  EXPECT_EQ(said[0].rfind("velmo-pilvex: font 'resources/fonts/missing.ttf' cannot be loaded (", 0), 0u) << said[0];
  EXPECT_EQ(said[1].rfind("velmo-pilvex: sound 'resources/sounds/missing.wav' cannot be loaded (", 0), 0u) << said[1];
  EXPECT_EQ(said[2].rfind("velmo-pilvex: sound 'resources/sounds/damaged.wav' cannot be loaded (", 0), 0u) << said[2];
  EXPECT_EQ(ended, 4) << "every play of a silent sound still ends";
}

// Widths from the embedded font itself, as SDL_ttf measures them.
TEST(Font, TextWidthGrowsWithTextAndSize) {
  TestApp t;
  game::ensure_assets();
  ASSERT_TRUE(resources::find(kDefaultFont)) << "the game's font is embedded";
  auto* holder = t.app->root().add_child(std::make_unique<Element>("holder"));
  Font* f = t.app->make_font(*holder, 40);
  EXPECT_EQ(f->text_width(""), 0.0f);
  const float a = f->text_width("Level"), ab = f->text_width("Level 12"), abc = f->text_width("Level 12 of 25");
  EXPECT_GT(a, 0.0f);
  EXPECT_LT(a, ab);
  EXPECT_LT(ab, abc);
  // A real face is proportional: narrow letters are narrower than wide ones.
  EXPECT_LT(f->text_width("iiii"), f->text_width("WWWW"));
  f->set_size(20);
  const float small = f->text_width("Level 12");
  EXPECT_LT(small, ab);
  EXPECT_NEAR(small, ab / 2, ab * 0.15f) << "about half the width at half the size";
}

// Text that fits itself to its box measures itself at many sizes: only so many fonts stay
// open at once (the ones used longest ago close), and a size closed and opened again
// measures as before, the ones in use meanwhile staying open.
TEST(Font, OnlyAScreensWorthOfFontSizesStaysOpen) {
  TestApp t;
  game::ensure_assets();
  auto& text = dynamic_cast<sdl::SdlText&>(t.app->text());
  const float first = text.text_width(kDefaultFont, 30, "Level 12");
  for (int px = 40; px < 40 + 3 * sdl::SdlText::kMaxOpenFonts; ++px) {
    EXPECT_GT(text.text_width(kDefaultFont, px, "Level 12"), first);
    EXPECT_GT(text.text_width(kDefaultFont, 12, "Level 12"), 0.0f);  // in use all along
    ASSERT_LE(text.open_fonts(), sdl::SdlText::kMaxOpenFonts);
  }
  EXPECT_EQ(text.open_fonts(), sdl::SdlText::kMaxOpenFonts);
  EXPECT_EQ(text.text_width(kDefaultFont, 30, "Level 12"), first) << "opened again, the same font";
  EXPECT_NE(text.font(kDefaultFont, 12, 0), nullptr);

  // While the renderer holds them (its glyphs are made on other threads), none closes: each
  // font asked for stays the one handed out, however many there are.
  {
    sdl::SdlText::Hold hold(text);
    std::vector<std::pair<int, TTF_Font*>> held;
    for (int px = 200; px < 200 + 2 * sdl::SdlText::kMaxOpenFonts; ++px) held.emplace_back(px, text.font(kDefaultFont, px, 0));
    EXPECT_EQ(text.open_fonts(), sdl::SdlText::kMaxOpenFonts + 2 * sdl::SdlText::kMaxOpenFonts);
    for (const auto& [px, font] : held) EXPECT_EQ(text.font(kDefaultFont, px, 0), font) << px << " px was closed";
  }
  EXPECT_EQ(text.open_fonts(), sdl::SdlText::kMaxOpenFonts) << "when the hold goes, so do the oldest";
}

// The renderer: accelerated with vsync where there is a graphics device (or the user
// named a driver, which SDL then takes), SDL's software renderer everywhere else, also
// for a GL that rasterizes in software unless that GL was named; only an accelerated
// present waits for the display.
TEST(RendererChoice, AGpuWhereThereIsOneSoftwareEverywhereElse) {
  struct Case {
    const char* what;
    sdl::RendererFacts facts;
    bool accelerated;
  };
  const Case cases[] = {
      {"a graphics device", {false, 1, false, true}, true},
      {"no graphics device", {false, 1, false, false}, false},
      {"a driver named by the user", {false, 1, true, false}, true},
      {"headless, with a graphics device", {true, 1, true, true}, false},
      {"a picture of its own at twice the pixels", {false, 2, false, true}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(sdl::want_accelerated(c.facts), c.accelerated) << c.what;
  for (const char* soft : {"llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Mesa swrast", "Software Rasterizer"})
    EXPECT_TRUE(sdl::gl_renderer_is_software(soft)) << soft;
  for (const char* gpu : {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", ""})
    EXPECT_FALSE(sdl::gl_renderer_is_software(gpu)) << gpu;
  EXPECT_TRUE(sdl::present_waits_for_display(false, true));
  EXPECT_FALSE(sdl::present_waits_for_display(true, true)) << "SDL's software renderer presents at once";
  EXPECT_FALSE(sdl::present_waits_for_display(false, false));
  // A GL named by the user is kept even where it rasterizes in software; nothing else is.
  for (const char* gl : {"opengl", "opengles2", "opengles"}) EXPECT_TRUE(sdl::gl_asked_for_by_name(gl)) << gl;
  for (const char* other : {"software", "", "OpenGL", "opengl "}) EXPECT_FALSE(sdl::gl_asked_for_by_name(other)) << other;
  EXPECT_FALSE(sdl::gl_asked_for_by_name(nullptr));
}

// Outlined text fading and growing as a score flies off, frame after frame: at each alpha
// it lies between the background and the text at full strength, as far from the ground as
// its alpha says (its fill over its outline, each at that alpha), whether it keeps its
// size or grows.
TEST(PlatformDrawing, FadingTextIsDrawnAtItsAlpha) {
  TestApp t(true);
  Element& root = t.app->root();
  auto* bg = root.add_child(std::make_unique<ColorRect>("bg", Color::hex("ffffff")));
  bg->set_size(t.app->logical_size());
  auto* text = root.add_child(std::make_unique<Label>("text", t.app->make_font(root, 80), "+100"));
  text->set_font_color(Color::hex("000000"));
  text->set_outline_size(6);
  text->set_outline_color(Color::hex("000000"));
  text->set_position({100, 400});
  text->set_size({500, 200});
  const std::filesystem::path file = t.dir.path / "fade.png";
  auto darkest = [&] {
    EXPECT_TRUE(t.app->screenshot(file));
    const testing_support::Picture p = testing_support::read_png(file);
    int d = 255;
    for (int y = 300; y < 700; ++y)
      for (int x = 0; x < 720; ++x) d = std::min(d, static_cast<int>(p.at(x, y)[0]));
    return d;
  };
  EXPECT_LE(darkest(), 2) << "at full strength";
  for (const float alpha : {0.75f, 0.5f, 0.25f}) {
    for (const float grow : {1.0f, 1.5f}) {
      text->set_modulate(Color{1, 1, 1, alpha});
      text->set_scale({grow, grow});
      const int want = static_cast<int>(std::lround(255 * (1 - alpha) * (1 - alpha)));
      EXPECT_NEAR(darkest(), want, 4) << "alpha " << alpha << ", grown " << grow;
    }
  }
}

// The blends the game does itself on the software renderer's window picture (0x00RRGGBB)
// against SDL's software renderer copying the same textures onto the same picture: equal to
// the bit, for pixels clear, opaque and between, cut at every edge, scaled down and up,
// tinted or not, faded or not.
TEST(PlatformDrawing, OwnBlendsAreSdlsToTheBit) {
  std::mt19937 rng(7);
  auto pixel = [&] {
    std::uint32_t p = static_cast<std::uint32_t>(rng());
    if (rng() % 4 == 0) p &= 0x00ffffffu;  // clear
    if (rng() % 4 == 0) p |= 0xff000000u;  // opaque
    return p;
  };
  constexpr int kW = 100, kH = 60;
  // Both pictures alike and random; SDL draws into one, the game into the other.
  auto pictures = [&](SDL_Surface*& sdl, std::vector<std::uint32_t>& own) {
    sdl = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGB888);
    ASSERT_NE(sdl, nullptr) << SDL_GetError();
    own.assign(static_cast<std::size_t>(kW) * kH, 0);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        own[static_cast<std::size_t>(y) * kW + x] = static_cast<std::uint32_t*>(sdl->pixels)[y * sdl->pitch / 4 + x] =
            static_cast<std::uint32_t>(rng()) & 0x00ffffffu;
  };
  auto differing = [&](SDL_Surface* sdl, const std::vector<std::uint32_t>& own) {
    int n = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) n += static_cast<std::uint32_t*>(sdl->pixels)[y * sdl->pitch / 4 + x] != own[static_cast<std::size_t>(y) * kW + x];
    return n;
  };

  // A copy with its own alpha at its size, inside and over each edge.
  constexpr int kCw = 37, kCh = 23;
  std::vector<std::uint32_t> copy(static_cast<std::size_t>(kCw) * kCh);
  for (std::uint32_t& p : copy) p = pixel();
  const SDL_Point places[] = {{20, 15}, {-9, -7}, {kW - kCw + 11, kH - kCh + 5}, {kW - 3, 2}, {-kCw, 0}};
  for (const SDL_Point at : places) {
    SDL_Surface* sdl = nullptr;
    std::vector<std::uint32_t> own;
    pictures(sdl, own);
    if (HasFatalFailure()) return;
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(sdl);
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(copy.data(), kCw, kCh, 32, kCw * 4, SDL_PIXELFORMAT_ARGB8888);
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, src);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    const SDL_Rect dst{at.x, at.y, kCw, kCh};
    SDL_RenderCopy(r, t, nullptr, &dst);
    SDL_RenderFlush(r);
    sdl::blend_copy({own.data(), kW, kW, kH}, copy.data(), kCw, kCw, kCh, at.x, at.y);
    EXPECT_EQ(differing(sdl, own), 0) << "a copy at " << at.x << "," << at.y;
    SDL_DestroyTexture(t);
    SDL_FreeSurface(src);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(sdl);
  }

  // A painted picture (bytes R, G, B, A) scaled, tinted and faded as it is copied.
  struct Scaled {
    int sw, sh, w, h;
    SDL_Color tint;
    Uint8 alpha;
  };
  const Scaled cases[] = {{40, 30, 97, 55, {255, 255, 255, 255}, 255},
                          {40, 30, 97, 55, {200, 120, 33, 255}, 137},
                          {64, 64, 23, 17, {90, 255, 240, 255}, 255},
                          {64, 64, 61, 57, {255, 255, 255, 255}, 3},
                          {16, 48, 80, 41, {17, 230, 128, 255}, 254}};
  for (const Scaled& c : cases) {
    std::vector<std::uint32_t> picture(static_cast<std::size_t>(c.sw) * c.sh);
    for (std::uint32_t& p : picture) p = pixel();
    SDL_Surface* sdl = nullptr;
    std::vector<std::uint32_t> own;
    pictures(sdl, own);
    if (HasFatalFailure()) return;
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(sdl);
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(picture.data(), c.sw, c.sh, 32, c.sw * 4, SDL_PIXELFORMAT_RGBA32);
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, src);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    SDL_SetTextureColorMod(t, c.tint.r, c.tint.g, c.tint.b);
    SDL_SetTextureAlphaMod(t, c.alpha);
    const SDL_FRect dst{3.7f, 2.4f, static_cast<float>(c.w) + 0.6f, static_cast<float>(c.h) + 0.3f};
    SDL_RenderCopyF(r, t, nullptr, &dst);
    SDL_RenderFlush(r);
    sdl::blend_scaled({own.data(), kW, kW, kH}, reinterpret_cast<const std::uint8_t*>(picture.data()), c.sw, c.sh, c.tint.r,
                      c.tint.g, c.tint.b, c.alpha, 3, 2, c.w, c.h);
    EXPECT_EQ(differing(sdl, own), 0) << c.sw << " x " << c.sh << " to " << c.w << " x " << c.h << ", alpha " << int{c.alpha};
    SDL_DestroyTexture(t);
    SDL_FreeSurface(src);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(sdl);
  }
}

// Round shapes and text over a background, every one lighter than it in every channel:
// where a shape meets the background, each drawn pixel must lie between the two colours.
// A pixel darker than the background (and so darker than both its neighbours across the
// edge) is the dark fringe of transparent texture pixels left black and filtered into it.
TEST(PlatformDrawing, SoftShapesHaveNoDarkFringe) {
  TestApp t(true);  // with the game's font and pictures, so that all of them are drawn
  Element& root = t.app->root();
  auto* bg = root.add_child(std::make_unique<ColorRect>("bg", Color::hex("968c82")));
  bg->set_size(t.app->logical_size());
  const char* shapes[] = {"disc", "ball", "rounded:0.22", "tile", "panel", "ring:0.3", "star", "icon:home"};
  const float sizes[] = {37.3f, 93.7f, 157.3f, 229.9f};  // scaled from textures a little larger, both sampling grids
  std::vector<Rect> boxes;
  float y = 10;
  for (float size : sizes) {
    float x = 10.5f;
    for (const char* shape : shapes) {
      if (x + size > 715) {
        x = 10.5f;
        y += size + 6;
      }
      auto* s = root.add_child(std::make_unique<Sprite>(shape, shape));
      s->set_self_modulate(Color::hex("fffbf7"));
      s->set_position({x, y + 0.4f});
      s->set_size({size, size * 0.93f});
      boxes.push_back(s->global_rect());
      x += size + 6;
    }
    y += size + 6;
  }
  auto* text = root.add_child(std::make_unique<Label>("text", t.app->make_font(root, 90), "Pilvex 0123"));
  text->set_font_color(Color::hex("fffbf7"));
  text->set_position({10.5f, y});
  text->set_size({700, 120});
  boxes.push_back(text->global_rect());

  const std::filesystem::path file = t.dir.path / "shapes.png";
  ASSERT_TRUE(t.app->screenshot(file));
  const testing_support::Picture p = testing_support::read_png(file);
  ASSERT_EQ(p.w, 720);
  ASSERT_EQ(p.h, 1280);
  const unsigned char* ground = p.at(719, 1279);
  ASSERT_EQ(ground[0], 0x96) << "the background's own colour";
  int fringe = 0, worst = 0;
  std::string first;
  for (const Rect& r : boxes) {
    const int x0 = std::max(0, static_cast<int>(r.pos.x) - 2), x1 = std::min(p.w - 1, static_cast<int>(r.pos.x + r.size.x) + 2);
    const int y0 = std::max(0, static_cast<int>(r.pos.y) - 2), y1 = std::min(p.h - 1, static_cast<int>(r.pos.y + r.size.y) + 2);
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x)
        for (int c = 0; c < 3; ++c) {
          const int dip = ground[c] - p.at(x, y)[c];
          if (dip <= 1) continue;  // rounding
          if (fringe++ == 0) first = std::to_string(x) + "," + std::to_string(y) + " channel " + std::to_string(c);
          worst = std::max(worst, dip);
        }
  }
  EXPECT_EQ(fringe, 0) << "pixel values below the background; the darkest " << worst << " levels below, the first at " << first;
}

// ---------------------------------------------------------------- sound

namespace {

// A mono 16-bit PCM WAV of a steady tone at about -10 dBFS, the level a star chime is cut at.
std::vector<unsigned char> tone_wav(int rate, double seconds, double hz, double amplitude) {
  const int frames = static_cast<int>(rate * seconds);
  std::vector<unsigned char> w;
  auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) w.push_back(static_cast<unsigned char>(v >> (8 * i))); };
  auto u16 = [&](std::uint16_t v) { for (int i = 0; i < 2; ++i) w.push_back(static_cast<unsigned char>(v >> (8 * i))); };
  auto tag = [&](const char* t) { w.insert(w.end(), t, t + 4); };
  tag("RIFF");
  u32(36 + static_cast<std::uint32_t>(frames) * 2);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);
  u16(1);
  u32(static_cast<std::uint32_t>(rate));
  u32(static_cast<std::uint32_t>(rate) * 2);
  u16(2);
  u16(16);
  tag("data");
  u32(static_cast<std::uint32_t>(frames) * 2);
  for (int i = 0; i < frames; ++i)
    u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(amplitude * 32767 * std::sin(2 * std::numbers::pi * hz * i / rate)))));
  return w;
}

// An App whose sound goes to SDL's disk device: what the mixer sends to the device, in
// real time, written to a file (read once the App is gone and the file closed).
struct DiskSound {
  testing_support::TempDir dir;
  std::filesystem::path file = dir.path / "out.raw";
  std::unique_ptr<App> app;
  explicit DiskSound(bool at_first_sound = false) {
    AppOptions o = testing_support::headless_options(dir.path);
    o.headless_sound = true;
    o.sound_device_at_first_sound = at_first_sound;
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    app = testing_support::make_app(o);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  sdl::SdlAudio& audio() { return dynamic_cast<sdl::SdlAudio&>(app->audio()); }
  std::vector<std::int16_t> samples() {
    app.reset();
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> s(bytes.size() / 2);
    std::memcpy(s.data(), bytes.data(), s.size() * 2);
    return s;
  }
};

void add_tone(const char* path, double seconds) {
  static std::vector<std::vector<unsigned char>> kept;
  kept.push_back(tone_wav(44100, seconds, 440, 0.316));  // -10 dBFS
  static std::vector<std::array<Resource, 1>> tables;
  tables.reserve(8);
  tables.push_back({{{path, kept.back().data(), kept.back().size()}}});
  resources::add(tables.back());
}

}  // namespace

// A stop mid-wave (a star chime cut by the next star) fades the sound out over a few
// milliseconds instead of jumping from -10 dBFS to silence, which clicks.
TEST(PlatformAudio, AStoppedSoundFadesOutInsteadOfStoppingMidWave) {
  add_tone("resources/sounds/test_tone.wav", 0.5);
  DiskSound d;
  const int handle = d.app->audio().play("resources/sounds/test_tone.wav", true, 1.0f);
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  d.app->audio().stop(handle);
  std::this_thread::sleep_for(std::chrono::milliseconds(150));

  // The first channel of every frame (stereo, 44100 a second), to the end of the sound.
  const int rate = 44100, channels = 2;
  const double amplitude = 0.316;
  std::vector<int> s;
  const std::vector<std::int16_t> all = d.samples();
  for (std::size_t i = 0; i + static_cast<std::size_t>(channels) <= all.size(); i += static_cast<std::size_t>(channels)) s.push_back(all[i]);
  std::size_t unlike = 0;  // the mono tone is on both channels alike
  for (std::size_t i = 0; i + 1 < all.size(); i += 2) unlike += all[i] != all[i + 1];
  EXPECT_EQ(unlike, 0u);
  std::size_t end = s.size();
  while (end > 0 && std::abs(s[end - 1]) <= 8) --end;
  const int ms = rate / 1000, full = static_cast<int>(amplitude * 32767);
  ASSERT_GT(end, static_cast<std::size_t>(60 * ms)) << "the tone played";
  ASSERT_LT(end + static_cast<std::size_t>(50 * ms), s.size()) << "and stopped";
  auto peak = [&](std::size_t from, std::size_t to) {
    int p = 0;
    for (std::size_t i = from; i < to; ++i) p = std::max(p, std::abs(s[i]));
    return p;
  };
  EXPECT_GT(peak(end - 40 * ms, end - 20 * ms), full * 9 / 10) << "full level before the stop";
  EXPECT_LT(peak(end - ms, end), full / 4) << "the last millisecond before silence is quiet: no jump to silence";
  // The fade: from the last whole period at nearly full level to silence.
  const std::size_t period = static_cast<std::size_t>(rate / 440 + 1);
  std::size_t loud = end;
  while (loud > period && peak(loud - period, loud) < full * 9 / 10) --loud;
  const double fade_ms = static_cast<double>(end - loud) / ms;
  EXPECT_GE(fade_ms, 2.0);
  EXPECT_LE(fade_ms, 30.0) << "a stop is still a stop";
}

// A stereo sound keeps its channels apart: a tone on the left, silence on the right.
TEST(PlatformAudio, AStereoSoundKeepsItsChannels) {
  static std::vector<unsigned char> wav = [] {
    std::vector<unsigned char> mono = tone_wav(44100, 0.1, 440, 0.316);
    // The same tone as the left channel of a stereo file whose right channel is silent.
    std::vector<unsigned char> w(mono.begin(), mono.begin() + 44);
    auto put32 = [&](std::size_t at, std::uint32_t v) { for (int i = 0; i < 4; ++i) w[at + i] = static_cast<unsigned char>(v >> (8 * i)); };
    const std::uint32_t data = static_cast<std::uint32_t>(mono.size() - 44) * 2;
    put32(4, 36 + data);
    w[22] = 2;                 // channels
    put32(28, 44100 * 4);      // bytes a second
    w[32] = 4;                 // bytes a frame
    put32(40, data);
    for (std::size_t i = 44; i + 1 < mono.size(); i += 2) w.insert(w.end(), {mono[i], mono[i + 1], 0, 0});
    return w;
  }();
  static std::array<Resource, 1> table{{{"resources/sounds/test_stereo.wav", wav.data(), wav.size()}}};
  resources::add(table);
  DiskSound d;
  d.app->audio().play("resources/sounds/test_stereo.wav", false, 1.0f);
  std::this_thread::sleep_for(std::chrono::milliseconds(250));
  const std::vector<std::int16_t> all = d.samples();
  int left = 0, right = 0;
  for (std::size_t i = 0; i + 1 < all.size(); i += 2) {
    left = std::max(left, std::abs(static_cast<int>(all[i])));
    right = std::max(right, std::abs(static_cast<int>(all[i + 1])));
  }
  EXPECT_GT(left, 9000);
  EXPECT_EQ(right, 0);
}

// The device sleeps while nothing plays (an idle game costs no CPU): paused from its
// opening, once a sound has ended by itself, once a looping one has been stopped; closed
// once the game has rested quiet for a while, never while a sound plays nor before that
// while is over; and it is back for the next sound.
TEST(PlatformAudio, TheDeviceSleepsWhileNothingPlays) {
  add_tone("resources/sounds/test_blip.wav", 0.05);
  DiskSound d;
  auto settle = [] { std::this_thread::sleep_for(std::chrono::milliseconds(250)); };
  const double quiet = engine::sdl::SdlAudio::kQuietBeforeClose;
  EXPECT_FALSE(d.audio().playing()) << "asleep from the start";
  d.app->audio().play("resources/sounds/test_blip.wav", false, 1.0f);
  EXPECT_TRUE(d.audio().playing());
  settle();
  EXPECT_FALSE(d.audio().playing()) << "asleep once the sound ended";
  const int loop = d.app->audio().play("resources/sounds/test_blip.wav", true, 1.0f);
  settle();
  EXPECT_TRUE(d.audio().playing()) << "a looping sound plays on";
  EXPECT_GT(d.app->audio().rest(100.0), 0.0);
  EXPECT_GT(d.app->audio().rest(100.0 + 10 * quiet), 0.0);
  EXPECT_TRUE(d.audio().device_open()) << "never closed under a playing sound";
  d.app->audio().stop(loop);
  settle();
  EXPECT_FALSE(d.audio().playing()) << "asleep once the looping sound was stopped";

  // Quiet from the first rest on: the loop is to come back when the while is over.
  EXPECT_NEAR(d.app->audio().rest(200.0), quiet, 1e-9);
  EXPECT_NEAR(d.app->audio().rest(200.0 + quiet / 2), quiet / 2, 1e-9);
  EXPECT_TRUE(d.audio().device_open()) << "kept open for a sound that follows soon";
  EXPECT_GE(d.app->audio().rest(200.0 + quiet), engine::AudioService::kRestForever);
  EXPECT_FALSE(d.audio().device_open()) << "let go once the game has been quiet for a while";
  d.app->audio().play("resources/sounds/test_blip.wav", false, 1.0f);
  EXPECT_TRUE(d.audio().device_open());
  EXPECT_TRUE(d.audio().playing()) << "and back for the next sound";
  // A sound in between starts the while anew.
  EXPECT_GT(d.app->audio().rest(300.0), 0.0);
  settle();
  EXPECT_FALSE(d.audio().playing());
  EXPECT_NEAR(d.app->audio().rest(300.0 + quiet / 2), quiet, 1e-9);
  EXPECT_TRUE(d.audio().device_open());
  // What was played since the device came back reached it: a blip's worth at least.
  const std::vector<std::int16_t> s = d.samples();
  const auto loud = std::count_if(s.begin(), s.end(), [](std::int16_t v) { return std::abs(v) > 1000; });
  EXPECT_GT(loud, 44100 * 2 * 50 / 1000 / 2);
}

// Where the device waits for the first sound (a browser's), nothing is opened at start; the
// first sound opens it and is heard whole.
TEST(PlatformAudio, ADeviceOpenedByTheFirstSoundPlaysItWhole) {
  add_tone("resources/sounds/test_blip.wav", 0.05);
  DiskSound d(true);
  EXPECT_FALSE(d.audio().device_open()) << "nothing opened at start";
  EXPECT_GE(d.app->audio().rest(0.0), engine::AudioService::kRestForever) << "and nothing to wake for";
  d.app->audio().play("resources/sounds/test_blip.wav", false, 1.0f);
  EXPECT_TRUE(d.audio().device_open());
  EXPECT_TRUE(d.audio().playing());
  std::this_thread::sleep_for(std::chrono::milliseconds(250));
  const std::vector<std::int16_t> s = d.samples();
  const auto loud = std::count_if(s.begin(), s.end(), [](std::int16_t v) { return std::abs(v) > 1000; });
  EXPECT_GT(loud, 44100 * 2 * 50 / 1000 / 2) << "a blip's worth reached the device";
}

// The master mute set while the device rests closed holds for the sounds after it opens
// again: nothing loud reaches the device.
TEST(PlatformAudio, AMuteWhileTheDeviceRestsHoldsWhenItOpensAgain) {
  add_tone("resources/sounds/test_blip.wav", 0.05);
  DiskSound d;
  d.app->audio().rest(0.0);
  d.app->audio().rest(sdl::SdlAudio::kQuietBeforeClose);
  ASSERT_FALSE(d.audio().device_open());
  d.app->audio().set_master_mute(true);
  d.app->audio().play("resources/sounds/test_blip.wav", false, 1.0f);
  ASSERT_TRUE(d.audio().device_open());
  std::this_thread::sleep_for(std::chrono::milliseconds(250));
  const std::vector<std::int16_t> s = d.samples();
  EXPECT_EQ(std::count_if(s.begin(), s.end(), [](std::int16_t v) { return std::abs(v) > 100; }), 0);
}

// The table of sound handles stays at one handle a channel however many sounds end by
// themselves (200 levels of drops, chimes and jingles), and a stop only ever reaches the
// handle's own sound.
TEST(PlatformAudio, SoundHandlesStayBoundedAndAStopNeverReachesALaterSound) {
  ChannelHandles handles(32);
  int handle = 0;
  for (int level = 0; level < 200; ++level)
    for (int sound = 0; sound < 80; ++sound) handles.started(++handle, (level * 7 + sound) % 32);
  EXPECT_EQ(handles.size(), 32u);
  handles.started(++handle, 5);
  const int cut = handle;
  handles.started(++handle, 5);  // the first ended, its channel went to this one
  EXPECT_EQ(handles.take(cut), std::nullopt);
  EXPECT_EQ(handles.take(handle), 5);
  EXPECT_EQ(handles.take(handle), std::nullopt) << "once";
  EXPECT_EQ(handles.take(0), std::nullopt);
  EXPECT_EQ(handles.size(), 31u);

  // The fade itself: from full to silence over its frames, both channels alike, then silence.
  FadeOut fade;
  std::vector<std::int16_t> stereo(2 * 12, 10000);
  fade.apply(stereo.data(), 4, 2);
  EXPECT_EQ(stereo[0], 10000) << "no fade before it starts";
  fade.start(8);
  fade.apply(stereo.data(), static_cast<int>(stereo.size()), 2);
  for (int f = 0; f < 12; ++f) {
    EXPECT_EQ(stereo[2 * f], stereo[2 * f + 1]);
    EXPECT_EQ(stereo[2 * f], f < 8 ? 10000 * (8 - f) / 8 : 0) << "frame " << f;
  }
}
