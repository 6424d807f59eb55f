// What the game explains once or on asking: the power-up token's tip the first time the
// token is seen, the toggles' words under a resting mouse and under the keyboard's ring,
// and the hover that every button of every screen shows.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/widgets/button.hpp"
#include "engine/widgets/label.hpp"
#include "game/colors/colormap.hpp"
#include "game/flow/game.hpp"
#include "game/flow/power_up_token.hpp"
#include "game/state/global.hpp"
#include "game/state/settings.hpp"
#include "game/ui/paths.hpp"
#include "support/game_test.hpp"

using engine::InputEvent;
using engine::Key;
using engine::Vec2;
using nlohmann::json;

namespace {

struct Explained : testing_support::GameTest {
  void play(const char* family, int level) {
    g().selection = {family, game::color_family(family)->set_row, level};
    open(game::layouts::kGame);
  }
  game::Settings& notes() { return *game::settings(app()); }
  bool tip() { return t.state()["game"]["power_up_tip"].get<bool>(); }
  engine::Element* token() { return drive().find_visible("BotonPoder"); }
  engine::Element* first_ball() { return drive().find_visible("PiezaBall"); }
};

// The centre of a visible element.
Vec2 centre(engine::Element* e) { return e->global_rect().center(); }

}  // namespace

TEST_F(Explained, TheTokensTipShowsTheFirstTimeTheTokenIsSeenAndNeverAgain) {
  play("red", 7);
  ASSERT_TRUE(tip());
  EXPECT_TRUE(notes().values().power_up_tip) << "noted as soon as it shows";
  auto* first = app().current_scene()->get_as<engine::Label>("power_up_tip/texto1");
  auto* second = app().current_scene()->get_as<engine::Label>("power_up_tip/texto2");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first->text().find("hue"), std::string::npos);
  EXPECT_EQ(second->text(), "it costs 5 moves");
  for (const engine::Label* l : {first, second}) EXPECT_LE(l->font()->text_width(l->text()), l->size().x) << l->text();
  // It covers nothing that is tapped: a drop under it still lands.
  EXPECT_FALSE(app().current_scene()->find_child("power_up_tip")->takes_pointer());
  drive().wait(1);
  EXPECT_TRUE(tip());
  drive().press(centre(first_ball()));
  EXPECT_FALSE(tip()) << "the first press ends it";
  drive().release(centre(first_ball()));

  play("red", 8);
  EXPECT_FALSE(tip());
}

TEST_F(Explained, TheTipGoesAfterItsTimeOrForAMouseOnAnotherButtonAndWaitsForTheOffer) {
  play("orange", 3);
  ASSERT_TRUE(tip());
  drive().wait(game::kTipSeconds - 0.2);
  EXPECT_TRUE(tip());
  drive().wait(0.3);
  EXPECT_FALSE(tip());

  testing_support::TestApp fresh(true);
  game::global(*fresh.app)->selection = {"orange", 2, 3};
  fresh.app->change_scene(game::layouts::kGame);
  fresh.drive->frames(1);
  fresh.drive->move(centre(fresh.drive->find_visible("BotonPoder")));
  EXPECT_TRUE(fresh.state()["game"]["power_up_tip"].get<bool>()) << "a mouse on the token keeps what it explains";
  fresh.drive->move(centre(fresh.drive->find_visible("numeros")));
  EXPECT_FALSE(fresh.state()["game"]["power_up_tip"].get<bool>());

  // On a board that offers the numbers the tip waits for the answer.
  testing_support::TestApp close(true);
  game::global(*close.app)->selection = {"red", 1, 25};
  close.app->change_scene(game::layouts::kGame);
  close.drive->frames(1);
  EXPECT_TRUE(close.state()["game"]["numbers_offer"]["shown"].get<bool>());
  EXPECT_FALSE(close.state()["game"]["power_up_tip"].get<bool>());
  EXPECT_FALSE(game::settings(*close.app)->values().power_up_tip) << "not seen, so not noted";
  ASSERT_TRUE(close.drive->tap("no_thanks"));
  EXPECT_TRUE(close.state()["game"]["power_up_tip"].get<bool>());
}

// Frame table of a toggle's words: a mouse resting on it shows them, a press or a move off
// hides them, the keyboard's ring shows them, a touch never does; they follow the state.
TEST_F(Explained, TheTogglesSayWhatTheyDoOnHoverAndOnTheKeyboardsFocus) {
  struct Case {
    const char* screen;
    const char* toggle;
    const char* before;  // what a press would do, then
    const char* after;
  };
  for (const Case& c : {Case{game::layouts::kMain, "numeros", "show a number on every colour", "hide the numbers"},
                        Case{game::layouts::kMain, "Mute", "turn the sound off", "turn the sound on"},
                        Case{game::layouts::kGame, "numeros", "show a number on every colour", "hide the numbers"},
                        Case{game::layouts::kGame, "Mute", "turn the sound off", "turn the sound on"}}) {
    SCOPED_TRACE(std::string(c.screen) + " " + c.toggle);
    notes().set_numbers(false);
    g().mute = false;
    app().set_master_mute(false);
    g().selection = {"red", 1, 7};
    open(c.screen);
    const char* key = std::string(c.screen) == game::layouts::kMain ? "main" : "game";
    auto tooltip = [&] { return t.state()[key]["tooltip"]; };
    engine::Element* toggle = drive().find_visible(c.toggle);
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(tooltip().is_null());
    drive().move(centre(toggle));
    EXPECT_EQ(tooltip(), c.before);
    // Inside the window and under the toggle.
    const engine::Element* shown = toggle->find_child("tooltip", false);
    ASSERT_TRUE(shown && shown->visible());
    EXPECT_GE(shown->global_rect().pos.x, 0);
    EXPECT_LE(shown->global_rect().pos.x + shown->size().x, app().logical_size().x);
    EXPECT_GE(shown->global_rect().pos.y, toggle->global_rect().pos.y + toggle->size().y);
    drive().press(centre(toggle));
    EXPECT_TRUE(tooltip().is_null()) << "a press puts them away";
    drive().release(centre(toggle));
    drive().move(centre(toggle) + Vec2{1, 1});
    EXPECT_EQ(tooltip(), c.after) << "they follow the toggle's state";
    drive().move({5, 5});
    EXPECT_TRUE(tooltip().is_null());
    // The keyboard: Tab on to the toggle.
    for (int i = 0; i < 40 && !(app().focus().ring_shown() && app().focus().current() == toggle); ++i)
      drive().key(InputEvent::of_key(Key::tab));
    ASSERT_EQ(app().focus().current(), toggle);
    EXPECT_EQ(tooltip(), c.after);
    drive().key(InputEvent::of_key(Key::tab));
    EXPECT_FALSE(toggle->find_child("tooltip", false)->visible()) << "the ring went on";
    // A touch on it shows nothing before, during or after.
    drive().press(centre(toggle));
    EXPECT_TRUE(tooltip().is_null());
    drive().release(centre(toggle));
    drive().frames(2);
    EXPECT_TRUE(tooltip().is_null());
  }
}

// Every button a mouse can reach, on every screen, shows that a press would take: the
// mouse resting on it hovers it and its outline is drawn.
TEST_F(Explained, EveryButtonOfEveryScreenShowsItsHover) {
  g().selection = {"blue", 5, 4};
  g().total_squares = 40;
  g().moves = 44;
  for (const char* screen : {game::layouts::kMain, game::layouts::kSetChoice, game::layouts::kLevelChoice, game::layouts::kGame,
                             game::layouts::kResultsScreen, game::layouts::kGallery, game::layouts::kLanguages}) {
    SCOPED_TRACE(screen);
    open(screen);
    drive().wait(5);  // the results screen's buttons have come
    std::vector<engine::Button*> buttons;
    std::function<void(engine::Element&)> walk = [&](engine::Element& e) {
      for (auto& c : e.children()) {
        if (auto* b = dynamic_cast<engine::Button*>(c.get()); b && engine::Focus::can_focus(*b)) buttons.push_back(b);
        if (c->visible()) walk(*c);
      }
    };
    walk(*app().current_scene());
    ASSERT_GT(buttons.size(), 1u);
    for (engine::Button* b : buttons) {
      SCOPED_TRACE(b->name());
      drive().move(centre(b));
      EXPECT_EQ(app().hovered(), b);
      EXPECT_TRUE(b->hovered());
      engine::DrawList list;
      app().build_draw_list(list);
      int outlines = 0;
      for (const engine::DrawCmd& d : list.cmds) outlines += d.layer == 999;
      EXPECT_EQ(outlines, 1);
    }
    drive().move({1, 1});
  }
}
