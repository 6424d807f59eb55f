// The SDL platform under the App, fed and read through SDL itself: what the window and
// the system ask for, what the platform says when a font or a sound is missing.
#include <gtest/gtest.h>

#include <SDL.h>
#include <zlib.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app.hpp"
#include "engine/core/resources.hpp"
#include "engine/widgets/label.hpp"
#include "engine/widgets/sound_player.hpp"
#include "engine/widgets/sprite.hpp"
#include "game/menus/timer_salir.hpp"
#include "game/state/global.hpp"
#include "support/harness.hpp"

using namespace engine;
using testing_support::TestApp;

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

std::vector<std::string> lines_of(const std::string& s) {
  std::vector<std::string> out;
  for (std::size_t at = 0; at < s.size();) {
    std::size_t end = s.find('\n', at);
    if (end == std::string::npos) end = s.size();
    out.push_back(s.substr(at, end - at));
    at = end + 1;
  }
  return out;
}

// A screenshot as the game writes it (one IDAT, rows without filters) read back as RGBA.
struct Picture {
  int w = 0, h = 0;
  std::vector<unsigned char> rgba;
  const unsigned char* at(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * w + x) * 4]; }
};

Picture read_screenshot(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<unsigned char> f{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  auto be32 = [&](std::size_t at) {
    return std::uint32_t{f[at]} << 24 | std::uint32_t{f[at + 1]} << 16 | std::uint32_t{f[at + 2]} << 8 | f[at + 3];
  };
  Picture p;
  std::vector<unsigned char> packed;
  for (std::size_t at = 8; at + 12 <= f.size();) {
    const std::uint32_t len = be32(at);
    const std::string type(f.begin() + static_cast<std::ptrdiff_t>(at) + 4, f.begin() + static_cast<std::ptrdiff_t>(at) + 8);
    if (type == "IHDR") {
      p.w = static_cast<int>(be32(at + 8));
      p.h = static_cast<int>(be32(at + 12));
    }
    if (type == "IDAT") packed.insert(packed.end(), f.begin() + static_cast<std::ptrdiff_t>(at) + 8, f.begin() + static_cast<std::ptrdiff_t>(at + 8 + len));
    at += 12 + len;
  }
  const std::size_t row = static_cast<std::size_t>(p.w) * 4 + 1;
  std::vector<unsigned char> raw(row * static_cast<std::size_t>(p.h));
  uLongf size = raw.size();
  if (p.w <= 0 || uncompress(raw.data(), &size, packed.data(), packed.size()) != Z_OK || size != raw.size()) return {};
  for (int y = 0; y < p.h; ++y) {
    if (raw[y * row] != 0) return {};
    p.rgba.insert(p.rgba.end(), raw.begin() + static_cast<std::ptrdiff_t>(y * row + 1), raw.begin() + static_cast<std::ptrdiff_t>((y + 1) * row));
  }
  return p;
}

}  // namespace

// The window's close button and Escape are the same back request: on the game screen the
// first shows the notice, the second goes home, the third (within the second) quits.
TEST(PlatformEvents, TheWindowsCloseButtonIsABackRequestLikeEscape) {
  for (auto [what, event] : {std::pair{"close button", window_close()}, std::pair{"Escape", escape_key()}}) {
    SCOPED_TRACE(what);
    TestApp t(true);
    game::global(*t.app)->nivel_select = {"red", 1, 3};
    ASSERT_TRUE(t.app->change_scene("scenes/ventanas/Game"));
    t.drive->frames(1);
    push(event);
    t.drive->frames(1);
    EXPECT_TRUE(t.app->state_json()["guard"]["notice"].get<bool>());
    EXPECT_EQ(t.app->current_scene()->name(), "Game");
    push(event);
    t.drive->frames(1);
    EXPECT_EQ(t.app->current_scene()->name(), "Main");
    EXPECT_FALSE(t.app->quitting());
    push(event);
    t.drive->frames(1);
    EXPECT_TRUE(t.app->quitting());
  }
}

// A quit from the system (what SDL makes of SIGTERM or SIGINT) ends the loop in the frame
// it arrives, on any screen, and the guard never hears of it.
TEST(PlatformEvents, TheSystemsQuitEndsTheGameAtOnceWithoutTheGuard) {
  TestApp t(true);
  game::global(*t.app)->nivel_select = {"red", 1, 3};
  ASSERT_TRUE(t.app->change_scene("scenes/ventanas/Game"));
  t.drive->frames(1);
  push(system_quit());
  t.app->step();
  ASSERT_TRUE(t.app->quitting());
  EXPECT_FALSE(t.app->state_json()["guard"]["salir"].get<bool>());
  EXPECT_FALSE(t.app->state_json()["guard"]["notice"].get<bool>());
  EXPECT_EQ(t.app->run(), 0);
}

// A font or a sound the game cannot load is told once, in one line naming it, and the
// game goes on: text in that font is not drawn, the sound stays silent and still ends.
TEST(PlatformMessages, AMissingFontOrSoundIsSaidOnceAndTheGameGoesOn) {
  static const unsigned char kNotAWav[] = "RIFF\x04\0\0\0WAVEjunk";
  static const std::array<Resource, 1> kDamaged{{{"resources/sounds/damaged.wav", kNotAWav, sizeof kNotAWav}}};
  resources::add(kDamaged);
  TestApp t;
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

// Round shapes and text over a background, every one lighter than it in every channel:
// where a shape meets the background, each drawn pixel must lie between the two colours.
// A pixel darker than the background (and so darker than both its neighbours across the
// edge) is the dark fringe of transparent texture pixels left black and filtered into it.
TEST(PlatformDrawing, SoftShapesHaveNoDarkFringe) {
  TestApp t;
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
  const Picture p = read_screenshot(file);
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
