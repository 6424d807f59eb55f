// The SDL platform under the App, fed and read through SDL itself: what the window and
// the system ask for, what the platform says when a font or a sound is missing.
#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app.hpp"
#include "engine/core/resources.hpp"
#include "engine/widgets/label.hpp"
#include "engine/widgets/sound_player.hpp"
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
