// The back-button exit guard on the virtual clock: a first request only shows the notice
// for a second; a second within it goes home to the main menu, or quits from it; the
// timer is never restarted by a second request.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app.hpp"
#include "engine/core/draw_list.hpp"
#include "engine/widgets/label.hpp"
#include "engine/widgets/sound_player.hpp"
#include "game/menus/exit_guard.hpp"
#include "game/state/global.hpp"
#include "support/harness.hpp"

using testing_support::TestApp;

namespace {

constexpr const char* kGame = "scenes/ventanas/Game";

struct Guard : ::testing::Test {
  TestApp t{true};
  engine::App& app() { return *t.app; }
  engine::Driver& drive() { return *t.drive; }
  game::ExitGuard& guard() { return *game::exit_guard(app()); }

  void open(const char* path) {
    game::global(app())->selection = {"red", 1, 3};
    ASSERT_TRUE(app().change_scene(path));
    drive().frames(1);
  }
  bool notice() { return t.state()["guard"]["notice"].get<bool>(); }
  bool armed() { return t.state()["guard"]["salir"].get<bool>(); }
};

// One request after another, each after `wait` seconds, and what must follow it.
struct Step {
  double wait;
  const char* screen;  // root name of the screen afterwards
  bool quits;
};
struct SequenceCase {
  const char* name;
  const char* start;
  std::vector<Step> steps;
};

class GuardSequences : public Guard, public ::testing::WithParamInterface<SequenceCase> {};

TEST_P(GuardSequences, EachRequestDoesWhatTheArmedStateSays) {
  const SequenceCase& c = GetParam();
  open(c.start);
  for (std::size_t i = 0; i < c.steps.size(); ++i) {
    SCOPED_TRACE("request " + std::to_string(i + 1));
    const Step& s = c.steps[i];
    drive().wait(s.wait);
    drive().back();
    ASSERT_NE(app().current_scene(), nullptr);
    EXPECT_EQ(app().current_scene()->name(), s.screen);
    EXPECT_EQ(app().quitting(), s.quits);
    if (!app().quitting()) {
      // Whatever it did, the guard stays armed with its notice up.
      EXPECT_TRUE(armed());
      EXPECT_TRUE(notice());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GuardSequences,
    ::testing::Values(SequenceCase{"one_on_game", kGame, {{0, "Game", false}}},
                      SequenceCase{"one_on_main", "Main", {{0, "Main", false}}},
                      SequenceCase{"two_within_a_second_on_game", kGame, {{0, "Game", false}, {0.5, "Main", false}}},
                      SequenceCase{"two_within_a_second_on_main", "Main", {{0, "Main", false}, {0.9, "Main", true}}},
                      SequenceCase{"two_a_second_apart_on_game", kGame, {{0, "Game", false}, {1.0, "Game", false}}},
                      SequenceCase{"two_a_second_apart_on_main", "Main", {{0, "Main", false}, {1.5, "Main", false}}},
                      SequenceCase{"three_within_a_second_on_game", kGame,
                                   {{0, "Game", false}, {0.3, "Main", false}, {0.3, "Main", true}}},
                      SequenceCase{"three_on_game_the_last_too_late", kGame,
                                   {{0, "Game", false}, {0.3, "Main", false}, {0.8, "Main", false}}},
                      SequenceCase{"from_the_colour_sets", "scenes/ventanas/nivel/Colores",
                                   {{0, "Colores", false}, {0.2, "Main", false}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A second request k frames (of 1/60 s) after the first: within the second it leaves,
// from a whole second on it only shows the notice again.
struct ApartCase {
  int frames;
  bool leaves;
};
void PrintTo(const ApartCase& c, std::ostream* os) { *os << c.frames << " frames apart"; }

class GuardBoundary : public Guard, public ::testing::WithParamInterface<ApartCase> {};

TEST_P(GuardBoundary, ASecondOrMoreApartOnlyShowsTheNoticeAgain) {
  const ApartCase& c = GetParam();
  open(kGame);
  drive().back();
  drive().frames(c.frames - 1);
  drive().back();  // handled in frame `frames` after the first
  EXPECT_EQ(app().current_scene_path(), c.leaves ? "Main" : kGame);
  EXPECT_TRUE(notice());
  EXPECT_TRUE(armed());
  if (!c.leaves) {
    // A first request again: its own full second, and a second request within it leaves.
    EXPECT_NEAR(t.state()["guard"]["time_left"].get<double>(), game::kExitGuardSeconds, 1e-9);
    drive().back();
    EXPECT_EQ(app().current_scene_path(), "Main");
  }
}

INSTANTIATE_TEST_SUITE_P(Frames, GuardBoundary, ::testing::Values(ApartCase{59, true}, ApartCase{60, false}, ApartCase{61, false}),
                         [](const auto& info) { return std::to_string(info.param.frames); });

// Every sound player under the root that is playing.
std::vector<const engine::SoundPlayer*> playing(const engine::Element& e) {
  std::vector<const engine::SoundPlayer*> out;
  if (auto* p = dynamic_cast<const engine::SoundPlayer*>(&e); p && p->playing()) out.push_back(p);
  for (auto& c : e.children())
    for (const engine::SoundPlayer* p : playing(*c)) out.push_back(p);
  return out;
}

TEST_F(Guard, AFirstRequestShowsTheNoticeForOneSecondAndNothingElse) {
  open(kGame);
  EXPECT_FALSE(notice());
  EXPECT_FALSE(armed());
  const auto sounds = playing(app().root());  // the game's music
  drive().back();
  EXPECT_TRUE(notice());
  EXPECT_EQ(app().current_scene_path(), kGame);
  EXPECT_EQ(playing(app().root()), sounds) << "no sound of its own";
  drive().wait(0.9);
  EXPECT_TRUE(notice());
  EXPECT_TRUE(armed());
  drive().wait(0.1);
  EXPECT_FALSE(notice());
  EXPECT_FALSE(armed());
  EXPECT_EQ(app().current_scene_path(), kGame);
  EXPECT_FALSE(app().quitting());
}

TEST_F(Guard, TheSecondRequestGoesHomeButDoesNotRestartTheSecond) {
  open(kGame);
  drive().back();
  drive().wait(0.8);
  drive().back();
  ASSERT_EQ(app().current_scene_path(), "Main");
  EXPECT_TRUE(notice()) << "the notice outlasts the switch to the main menu";
  drive().wait(0.2);  // a second after the first request, long before one after the second
  EXPECT_FALSE(notice());
  EXPECT_FALSE(armed());
  // Disarmed: the next request on the main menu is a first one again.
  drive().back();
  EXPECT_FALSE(app().quitting());
  EXPECT_TRUE(notice());
}

// The notice names the way the player asked and says what a second time does there.
struct NoticeCase {
  engine::BackFrom from;
  const char* home;   // on any screen but the main menu
  const char* leave;  // on the main menu
};

void PrintTo(const NoticeCase& c, std::ostream* os) { *os << c.home; }

class GuardNotice : public Guard, public ::testing::WithParamInterface<NoticeCase> {};

TEST_P(GuardNotice, NamesTheKeyAndWhatASecondPressDoes) {
  const NoticeCase& c = GetParam();
  auto* notice_label = dynamic_cast<engine::Label*>(guard().find_child("aviso"));
  ASSERT_NE(notice_label, nullptr);
  open(kGame);
  drive().back(c.from);
  EXPECT_EQ(notice_label->text(), c.home);
  drive().back(c.from);  // home, still armed: the notice now warns that the next one leaves
  ASSERT_EQ(app().current_scene_path(), "Main");
  EXPECT_TRUE(notice());
  EXPECT_EQ(notice_label->text(), c.leave);
  drive().wait(1.0);
  drive().back(c.from);  // a first request on the main menu
  EXPECT_EQ(notice_label->text(), c.leave);
  EXPECT_FALSE(app().quitting());
}

INSTANTIATE_TEST_SUITE_P(
    Origins, GuardNotice,
    ::testing::Values(NoticeCase{engine::BackFrom::escape, "press Esc again for the main menu", "press Esc again to leave the game"},
                      NoticeCase{engine::BackFrom::back_key, "press back again for the main menu", "press back again to leave the game"},
                      NoticeCase{engine::BackFrom::close_button, "close again for the main menu", "close again to leave the game"}),
    [](const auto& info) {
      switch (info.param.from) {
        case engine::BackFrom::escape: return std::string("escape");
        case engine::BackFrom::close_button: return std::string("close_button");
        case engine::BackFrom::back_key: break;
      }
      return std::string("back_key");
    });

TEST_F(Guard, ASecondRequestOfAnotherKindCountsAndTheNoticeNamesIt) {
  auto* notice_label = dynamic_cast<engine::Label*>(guard().find_child("aviso"));
  ASSERT_NE(notice_label, nullptr);
  open(kGame);
  drive().back(engine::BackFrom::escape);
  drive().wait(0.5);
  drive().back(engine::BackFrom::close_button);
  ASSERT_EQ(app().current_scene_path(), "Main");
  EXPECT_EQ(notice_label->text(), "close again to leave the game");
}

TEST_F(Guard, NoticeIsDrawnAboveTheScreenWhichStillTakesTaps) {
  open("scenes/ventanas/nivel/Colores");
  drive().back();
  engine::DrawList list;
  app().build_draw_list(list);
  int notice_layer = -1, top_screen_layer = -1;
  for (const engine::DrawCmd& c : list.cmds) {
    if (c.kind == engine::DrawCmd::Kind::text && c.text == game::back_notice(engine::BackFrom::back_key, false))
      notice_layer = c.layer;
    else if (c.layer < 100)
      top_screen_layer = std::max(top_screen_layer, c.layer);
  }
  EXPECT_GT(notice_layer, top_screen_layer);
  // While the notice shows, the screen answers as ever: a tap picks the pink set.
  ASSERT_TRUE(drive().tap("pink"));
  EXPECT_TRUE(notice());
  EXPECT_EQ(app().current_scene_path(), "scenes/ventanas/nivel/SubLevel");
  EXPECT_EQ(game::global(app())->selection.family, "pink");
}

TEST_F(Guard, IsTheAppsBackHandlerFromStartUp) {
  // No screen at all yet: a request still arms the guard, and a second opens the main menu.
  drive().back();
  EXPECT_TRUE(armed());
  drive().back();
  ASSERT_NE(app().current_scene(), nullptr);
  EXPECT_EQ(app().current_scene()->name(), "Main");
  EXPECT_FALSE(app().quitting());
}

// Where a screen gives the notice a narrow place (the game screen on its side), it is said
// on two lines, split between words, each within the place; a wide place has it on one.
TEST_F(Guard, ANarrowPlaceHasTheNoticeOnTwoLines) {
  open(kGame);
  auto* first = dynamic_cast<engine::Label*>(guard().find_child("aviso"));
  auto* second = dynamic_cast<engine::Label*>(guard().find_child("aviso_2"));
  ASSERT_TRUE(first && second);
  const std::string said = game::back_notice(engine::BackFrom::back_key, false);
  struct Case { int w, h; bool two_lines; };
  for (const Case& c : {Case{720, 1280, false}, Case{1280, 720, true}, Case{720, 1280, false}}) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    drive().resize(c.w, c.h);
    drive().back();
    const engine::Rect place = guard().find_child("Popup")->global_rect();
    EXPECT_EQ(second->visible(), c.two_lines);
    EXPECT_EQ(t.state()["guard"]["text"], said) << "the whole notice, whichever way it is laid";
    if (c.two_lines) {
      EXPECT_EQ(first->text() + " " + second->text(), said);
      EXPECT_GT(second->global_rect().pos.y, first->global_rect().pos.y);
    } else {
      EXPECT_EQ(first->text(), said);
    }
    for (const engine::Label* l : {first, second}) {
      if (!l->visible()) continue;
      EXPECT_LE(l->font()->text_width(l->text()), place.size.x) << l->text();
    }
    drive().wait(game::kExitGuardSeconds);
  }
}

}  // namespace
