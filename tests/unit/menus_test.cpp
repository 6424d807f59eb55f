// The menus as a player meets them: press feedback on every navigation and selection
// button, the mute toggle across screens and restarts, the rating badges and label
// colours of the colour sets, the numbering of the level buttons, and the selection each
// button leaves in global.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app.hpp"
#include "engine/widgets/label.hpp"
#include "engine/widgets/sound_player.hpp"
#include "engine/widgets/sprite.hpp"
#include "game/app/autoplay.hpp"
#include "game/assets.hpp"
#include "game/board/square.hpp"
#include "game/colors/colormap.hpp"
#include "game/flow/game.hpp"
#include "game/levels/catalogue.hpp"
#include "game/menus/button.hpp"
#include "game/menus/level_choice.hpp"
#include "game/menus/set_choice.hpp"
#include "game/menus/star_badge.hpp"
#include "game/state/global.hpp"
#include "game/ui/place.hpp"
#include "support/game_test.hpp"
#include "support/harness.hpp"

using engine::Color;
using engine::Vec2;
using testing_support::TestApp;

namespace {

constexpr const char* kSetChoice = "scenes/ventanas/nivel/Colores";
constexpr const char* kLevelChoice = "scenes/ventanas/nivel/SubLevel";
constexpr const char* kGame = "scenes/ventanas/Game";

const Color kGrey = Color::hex("9c9c9c");
const Color kWhite = Color::hex("ffffff");

struct Menus : testing_support::GameTest {
  template <class T = engine::Element>
  T* find(const std::string& name) {
    return dynamic_cast<T*>(drive().find_visible(name));
  }
  nlohmann::json state() { return t.state(); }
};

// ----------------------------------------------------------------- press feedback

// Frame table of a navigation button with a target, held and let go:
//   press on it          -> tint 9c9c9c, top edge top + 5, bottom edge unmoved
//   release over it      -> tint ffffff, top edge top, the target screen opens
//   release off it       -> tint ffffff, top edge top, the screen stays
// An empty or unknown target behaves as "off": the feedback runs, nothing switches.
struct FeedbackCase {
  const char* name;
  std::string load_scene;
  bool release_inside;
  bool switches;
};

class NavigationFeedback : public ::testing::TestWithParam<FeedbackCase> {};

TEST_P(NavigationFeedback, TintAndTopEdgeComeBackAndOnlyAKnownTargetOpens) {
  const FeedbackCase& c = GetParam();
  TestApp t(true);
  engine::App& app = *t.app;
  app.register_layout("prueba/origen", [&c](engine::App&) {
    auto root = std::make_unique<engine::ColorRect>("Origen");
    auto* panel = root->add_child(std::make_unique<engine::Container>("panel"));
    game::layouts::place(panel, {0, 0}, game::kDesignSize);
    auto* b = panel->add_child(std::make_unique<game::Button>("boton", c.load_scene));
    b->set_position({200, 500});
    b->set_size({300, 140});
    return root;
  });
  app.register_layout("prueba/destino", [](engine::App&) { return std::make_unique<engine::ColorRect>("Destino"); });
  app.change_scene("prueba/origen");
  t.drive->frames(1);

  auto* b = app.current_scene()->find_as<game::Button>("boton");
  ASSERT_NE(b, nullptr);
  const float top = b->position().y, bottom = b->position().y + b->size().y;
  EXPECT_EQ(b->top(), top);
  const Vec2 centre = b->global_rect().center();

  t.drive->press(centre);
  EXPECT_EQ(b->modulate(), kGrey);
  EXPECT_FLOAT_EQ(b->position().y, top + 5);
  EXPECT_FLOAT_EQ(b->position().y + b->size().y, bottom);

  if (c.release_inside) {
    t.drive->release(centre);
  } else {
    t.drive->move({20, 20});
    t.drive->release({20, 20});
  }
  if (c.switches) {
    EXPECT_EQ(app.current_scene_path(), "prueba/destino");
    return;  // the button is gone with its screen
  }
  EXPECT_EQ(app.current_scene_path(), "prueba/origen");
  EXPECT_EQ(b->modulate(), kWhite);
  EXPECT_FLOAT_EQ(b->position().y, top);
  EXPECT_FLOAT_EQ(b->position().y + b->size().y, bottom);
}

INSTANTIATE_TEST_SUITE_P(Cases, NavigationFeedback,
                         ::testing::Values(FeedbackCase{"target_released_over", "prueba/destino", true, true},
                                           FeedbackCase{"target_released_off", "prueba/destino", false, false},
                                           FeedbackCase{"empty_target", "", true, false},
                                           FeedbackCase{"unknown_target", "no/such/screen", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Every button a player uses to move through the menus, with the screen it opens.
struct RouteCase {
  const char* name;
  const char* screen;
  const char* button;
  const char* opens;
};

class MenuRoutes : public Menus, public ::testing::WithParamInterface<RouteCase> {
 protected:
  // Opens the case's screen; its button, or nullptr.
  engine::Button* open_route() {
    g().selection = {"green", 4, 0};
    open(GetParam().screen);
    return find<engine::Button>(GetParam().button);
  }
};

TEST_P(MenuRoutes, HeldButtonGreysAndSinksThenOpensItsScreenOnlyWhenReleasedOverIt) {
  const RouteCase& c = GetParam();
  auto* b = open_route();
  ASSERT_NE(b, nullptr) << c.button;
  const float top = b->position().y;
  const Vec2 centre = b->global_rect().center();

  // Slide off before letting go: the press is undone and nothing opens.
  drive().press(centre);
  EXPECT_EQ(b->modulate(), kGrey);
  EXPECT_FLOAT_EQ(b->position().y, top + 5);
  drive().move({2, 2});
  drive().release({2, 2});
  EXPECT_EQ(b->modulate(), kWhite);
  EXPECT_FLOAT_EQ(b->position().y, top);
  EXPECT_EQ(app().current_scene_path(), c.screen);

  drive().press(centre);
  drive().release(centre);
  EXPECT_EQ(app().current_scene_path(), c.opens);
}

INSTANTIATE_TEST_SUITE_P(Cases, MenuRoutes,
                         ::testing::Values(RouteCase{"main_play", "Main", "jugar", kSetChoice},
                                           RouteCase{"colour_set", kSetChoice, "red", kLevelChoice},
                                           RouteCase{"colour_set_rainbow", kSetChoice, "rainbow", kLevelChoice},
                                           RouteCase{"colour_sets_back", kSetChoice, "volver", "Main"},
                                           RouteCase{"level", kLevelChoice, "6", kGame},
                                           RouteCase{"last_level", kLevelChoice, "25", kGame},
                                           RouteCase{"levels_back", kLevelChoice, "volver", kSetChoice},
                                           RouteCase{"game_back", kGame, "volver", kLevelChoice}),
                         [](const auto& info) { return std::string(info.param.name); });

::testing::AssertionResult same_rect(const engine::Rect& got, const engine::Rect& want) {
  if (got.pos == want.pos && got.size == want.size) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "at (" << got.pos.x << ", " << got.pos.y << ") size " << got.size.x << " x "
                                       << got.size.y << ", want (" << want.pos.x << ", " << want.pos.y << ") size "
                                       << want.size.x << " x " << want.size.y;
}

// Frame table of a held button and a resize (the window grows taller and wider, the
// content moves to stay centred across, and down where it is centred in height too):
//   press               -> 5 px lower top edge
//   resize while held   -> still 5 px lower than where the new layout puts it
//   release off it      -> exactly where the new layout puts it, nothing opens
//   resize back         -> where it was at first
//   tap                 -> its screen opens
TEST_P(MenuRoutes, FeedbackFollowsTheLayoutThroughResizes) {
  const RouteCase& c = GetParam();
  auto* b = open_route();
  ASSERT_NE(b, nullptr) << c.button;
  for (Vec2 grown : {Vec2{720, 1600}, Vec2{1280, 1280}}) {
    SCOPED_TRACE(std::to_string(grown.x) + " x " + std::to_string(grown.y));
    const int gw = static_cast<int>(grown.x), gh = static_cast<int>(grown.y);
    const engine::Rect at_first = b->global_rect();
    drive().resize(gw, gh);
    const engine::Rect moved = b->global_rect();
    drive().resize(720, 1280);
    ASSERT_TRUE(same_rect(b->global_rect(), at_first));

    drive().press(at_first.center());
    drive().resize(gw, gh);
    EXPECT_FLOAT_EQ(b->global_rect().pos.x, moved.pos.x);
    EXPECT_FLOAT_EQ(b->global_rect().pos.y, moved.pos.y + 5);
    EXPECT_FLOAT_EQ(b->global_rect().pos.y + b->global_rect().size.y, moved.pos.y + moved.size.y);
    drive().release({2, 2});
    EXPECT_TRUE(same_rect(b->global_rect(), moved));
    EXPECT_EQ(b->modulate(), kWhite);
    EXPECT_EQ(app().current_scene_path(), c.screen);
    drive().resize(720, 1280);
    EXPECT_TRUE(same_rect(b->global_rect(), at_first));
  }
  // The wider window moves every button across.
  drive().resize(1280, 1280);
  ASSERT_TRUE(drive().tap(c.button));
  EXPECT_EQ(app().current_scene_path(), c.opens);
}

// The game screen's way back is placed against the window itself, so a resize may move
// it: the three ways in which a press feedback that kept its first top edge failed.
struct GameBack : ::testing::Test {
  std::unique_ptr<TestApp> t;
  game::Button* back_button = nullptr;
  void start(int w, int h, const char* family) {
    t = std::make_unique<TestApp>(true, w, h);
    game::global(*t->app)->selection = {family, game::color_family(family)->set_row, 25};
    ASSERT_TRUE(t->app->change_scene(kGame));
    t->drive->frames(1);
    back_button = dynamic_cast<game::Button*>(t->drive->find_visible("volver"));
    ASSERT_NE(back_button, nullptr);
  }
  // Where the layout puts it at rest: 96 x 96 at (36, 87) of the design, which stays
  // centred across the window and 87 from its top (the top bar hugs the top).
  engine::Rect rest() const {
    const float extra = (t->app->logical_size().x - game::kDesignSize.x) * 0.5f;
    return {Vec2{extra + 36, 87}, {96, 96}};
  }
};

TEST_F(GameBack, OpensTheLevelsAfterTheWindowShrinks) {
  start(960, 960, "red");
  t->drive->resize(540, 960);
  ASSERT_TRUE(same_rect(back_button->global_rect(), rest()));
  ASSERT_TRUE(t->drive->tap("volver"));
  EXPECT_EQ(t->app->current_scene_path(), kLevelChoice);
}

TEST_F(GameBack, ComesBackToItsSizeAfterASlideOffInAWiderWindow) {
  start(540, 960, "red");
  t->drive->resize(960, 960);  // wider, still on the portrait design
  t->drive->press(rest().center());
  EXPECT_EQ(back_button->modulate(), kGrey);
  t->drive->move({600, 600});
  t->drive->release({600, 600});
  EXPECT_TRUE(same_rect(back_button->global_rect(), rest()));
  EXPECT_EQ(back_button->modulate(), kWhite);
  EXPECT_EQ(t->app->current_scene_path(), kGame);
}

TEST_F(GameBack, HeldThroughAResizeItCoversNothingAndTheLevelCanBeFinished) {
  start(540, 960, "rainbow");  // 64 colours: the tray's first column holds balls
  t->drive->press(rest().center());
  t->drive->resize(540, 4800);
  t->drive->release({700, 3000});
  EXPECT_TRUE(same_rect(back_button->global_rect(), rest()));
  t->drive->resize(540, 960);
  EXPECT_TRUE(same_rect(back_button->global_rect(), rest()));
  game::AutoplayResult r = game::autoplay(*t->drive);
  EXPECT_TRUE(r.completed) << r.error;
}

TEST_F(Menus, ButtonsKeepTheirPlaceAfterTheWindowGrows) {
  open("Main");
  drive().resize(1200, 1280);  // wider than the design: more ground, content centred
  ASSERT_GT(app().logical_size().x, 720);
  auto* play_button = find<engine::Button>("jugar");
  ASSERT_NE(play_button, nullptr);
  const engine::Rect before = play_button->global_rect();
  EXPECT_NEAR(before.center().x, app().logical_size().x / 2, 1.0f);

  drive().press(before.center());
  drive().move({2, 2});
  drive().release({2, 2});
  const engine::Rect after = play_button->global_rect();
  EXPECT_EQ(after.pos, before.pos);
  EXPECT_EQ(after.size, before.size);
}

TEST_F(Menus, EveryScreenHasAWayBackAndThumbSizedButtons) {
  g().selection = {"blue", 5, 0};
  struct Screen {
    const char* path;
    bool has_back_button;
    float min_side;
  };
  // At least 48 dp on a phone: ~96 px on the 720-wide design; level buttons larger still.
  for (const Screen& s : {Screen{"Main", false, 96}, Screen{kSetChoice, true, 96}, Screen{kLevelChoice, true, 96}}) {
    SCOPED_TRACE(s.path);
    open(s.path);
    if (s.has_back_button) {
      EXPECT_NE(find<game::Button>("volver"), nullptr);
    }
    int buttons = 0;
    std::function<void(engine::Element&)> walk = [&](engine::Element& e) {
      for (auto& c : e.children()) {
        if (auto* b = dynamic_cast<engine::Button*>(c.get())) {
          ++buttons;
          EXPECT_GE(b->size().x, s.min_side) << b->name();
          EXPECT_GE(b->size().y, s.min_side) << b->name();
          if (dynamic_cast<game::LevelButton*>(b)) {
            EXPECT_GE(std::min(b->size().x, b->size().y), 110) << b->name();
          }
        }
        walk(*c);
      }
    };
    walk(*app().current_scene());
    EXPECT_GT(buttons, 0);
  }
}

// ----------------------------------------------------------------- mute

TEST_F(Menus, MuteLastsThroughALevelAndTheMainMenuShowsItPressedAgain) {
  open("Main");
  EXPECT_EQ(state()["main"]["mute"], false);
  auto* mute = find<engine::Button>("Mute");
  ASSERT_NE(mute, nullptr);
  const float top = mute->position().y;
  drive().press(mute->global_rect().center());
  EXPECT_EQ(mute->modulate(), kWhite) << "the toggle gives no press feedback";
  EXPECT_FLOAT_EQ(mute->position().y, top);
  drive().release(mute->global_rect().center());
  EXPECT_TRUE(mute->is_pressed());
  EXPECT_TRUE(g().mute);
  EXPECT_TRUE(app().master_muted());

  ASSERT_TRUE(drive().tap("jugar"));
  ASSERT_TRUE(drive().tap("red"));
  ASSERT_TRUE(drive().tap("1"));
  ASSERT_EQ(app().current_scene_path(), kGame);
  EXPECT_TRUE(app().master_muted());
  // Muted sound still runs, so the game's timing by its sounds is unchanged.
  auto* music = app().current_scene()->find_as<engine::SoundPlayer>("Music");
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->playing());

  drive().back();
  drive().back();  // the guard's second request goes home
  ASSERT_EQ(app().current_scene_path(), "Main");
  mute = find<engine::Button>("Mute");
  ASSERT_NE(mute, nullptr);
  EXPECT_TRUE(mute->is_pressed());
  EXPECT_TRUE(g().mute);
  EXPECT_TRUE(app().master_muted());
  EXPECT_EQ(state()["main"]["mute"], true);
}

// The game screen's sound toggle is the same master mute, and it shows the mute as it is
// when the screen opens.
TEST_F(Menus, TheGameScreensSoundToggleIsTheSameMuteAndShowsItAsItIs) {
  open("Main");
  ASSERT_TRUE(drive().tap("Mute"));
  ASSERT_TRUE(app().master_muted());
  ASSERT_TRUE(drive().tap("jugar"));
  ASSERT_TRUE(drive().tap("red"));
  ASSERT_TRUE(drive().tap("1"));
  ASSERT_EQ(app().current_scene_path(), kGame);
  auto* mute = find<engine::Button>("Mute");
  ASSERT_NE(mute, nullptr);
  EXPECT_TRUE(mute->is_pressed()) << "muted on the main menu, shown muted here";
  EXPECT_EQ(mute->find_as<engine::Sprite>("icon")->texture(), "icon:sound_off");
  ASSERT_TRUE(drive().tap("Mute"));
  EXPECT_FALSE(g().mute);
  EXPECT_FALSE(app().master_muted());
  EXPECT_EQ(mute->find_as<engine::Sprite>("icon")->texture(), "icon:sound_on");
  auto* music = app().current_scene()->find_as<engine::SoundPlayer>("Music");
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->playing()) << "the level goes on as it was";
  ASSERT_TRUE(drive().tap("Mute"));
  EXPECT_TRUE(app().master_muted());
  drive().back();
  drive().back();
  ASSERT_EQ(app().current_scene_path(), "Main");
  EXPECT_TRUE(find<engine::Button>("Mute")->is_pressed()) << "muted on the game screen, muted on the main menu";
}

TEST_F(Menus, ToggleTwiceUnmutes) {
  open("Main");
  ASSERT_TRUE(drive().tap("Mute"));
  ASSERT_TRUE(drive().tap("Mute"));
  EXPECT_FALSE(find<engine::Button>("Mute")->is_pressed());
  EXPECT_FALSE(g().mute);
  EXPECT_FALSE(app().master_muted());
}

TEST(MenusRestart, ANewRunStartsWithSound) {
  testing_support::TempDir dir;
  {
    TestApp first(dir.path);
    first.app->change_scene("Main");
    first.drive->frames(1);
    ASSERT_TRUE(first.drive->tap("Mute"));
    ASSERT_TRUE(first.app->master_muted());
  }
  TestApp second(dir.path);
  second.app->change_scene("Main");
  second.drive->frames(1);
  EXPECT_FALSE(game::global(*second.app)->mute);
  EXPECT_FALSE(second.app->master_muted());
  auto* mute = dynamic_cast<engine::Button*>(second.drive->find_visible("Mute"));
  ASSERT_NE(mute, nullptr);
  EXPECT_FALSE(mute->is_pressed());
}

// ----------------------------------------------------------------- the click

// Frame table of a press on a button:
//   navigation or selection button pressed -> the click starts, before any release
//   a toggle (sound, numbers) or a ball    -> no click
struct ClickCase {
  const char* name;
  const char* screen;
  const char* button;
  bool clicks;
};

void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }

class Clicks : public Menus, public ::testing::WithParamInterface<ClickCase> {
 protected:
  const engine::SoundPlayer& click() { return *app().global_as<engine::SoundPlayer>(game::kClickPlayer); }
};

TEST_P(Clicks, APressOnANavigationOrSelectionButtonClicks) {
  const ClickCase& c = GetParam();
  g().selection = {"green", 4, 1};
  open(c.screen);
  ASSERT_NE(app().global_as<engine::SoundPlayer>(game::kClickPlayer), nullptr);
  EXPECT_EQ(click().stream(), game::sounds::kClick);
  auto* b = find<engine::Button>(c.button);
  ASSERT_NE(b, nullptr) << c.button;
  EXPECT_FALSE(click().playing());
  drive().press(b->global_rect().center());
  EXPECT_EQ(click().playing(), c.clicks) << "on the press itself";
  drive().release(b->global_rect().center());
}

INSTANTIATE_TEST_SUITE_P(Cases, Clicks,
                         ::testing::Values(ClickCase{"play", "Main", "jugar", true},
                                           ClickCase{"mute_toggle", "Main", "Mute", false},
                                           ClickCase{"numbers_toggle", "Main", "numeros", false},
                                           ClickCase{"colour_set", kSetChoice, "green", true},
                                           ClickCase{"back", kSetChoice, "volver", true},
                                           ClickCase{"level", kLevelChoice, "6", true},
                                           ClickCase{"game_back", kGame, "volver", true},
                                           ClickCase{"game_mute_toggle", kGame, "Mute", false},
                                           ClickCase{"tray_ball", kGame, "PiezaBall", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Menus, UnderMuteTheClickPlaysOnTheSilentBus) {
  open("Main");
  ASSERT_TRUE(drive().tap("Mute"));
  ASSERT_TRUE(app().master_muted());
  auto* click = app().global_as<engine::SoundPlayer>(game::kClickPlayer);
  ASSERT_NE(click, nullptr);
  drive().press(find<engine::Button>("jugar")->global_rect().center());
  EXPECT_TRUE(click->playing());
  EXPECT_TRUE(app().master_muted()) << "muted like every other sound";
  // It outlives the screen its press opened.
  drive().release(find<engine::Button>("jugar")->global_rect().center());
  drive().frames(1);
  EXPECT_EQ(app().current_scene_path(), kSetChoice);
  EXPECT_TRUE(click->playing());
}

// ----------------------------------------------------------------- colour sets

TEST_F(Menus, ColourSetBadgeShowsTheSetRatingOnly) {
  g().ratings();  // the progress file is read first: what follows is the table the game holds
  auto fill = [&](int row, int levels, int set) {
    for (int e = 0; e < 25; ++e) g().stars[static_cast<std::size_t>(row)][static_cast<std::size_t>(e)] = levels;
    g().stars[static_cast<std::size_t>(row)][25] = set;
  };
  fill(0, 3, 3);  // rainbow: every level gold
  fill(1, 3, 0);  // red: 24 golds would not count; the set rating says 0
  g().stars[1][24] = 0;
  fill(2, 1, 1);
  fill(3, 3, 2);
  fill(4, 0, 0);
  open(kSetChoice);

  struct Expect {
    const char* key;
    std::optional<std::string> badge;
  };
  const nlohmann::json badges = state()["badges"];
  for (const Expect& e : {Expect{"rainbow", "oro"}, Expect{"red", std::nullopt}, Expect{"orange", "bronce"},
                          Expect{"yellow", "plata"}, Expect{"green", std::nullopt}, Expect{"pink", std::nullopt}}) {
    SCOPED_TRACE(e.key);
    auto* b = app().current_scene()->find_as<game::SetButton>(e.key);
    ASSERT_NE(b, nullptr);
    engine::Element* star = b->find_child("star", false);
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->visible(), e.badge.has_value());
    for (const char* pic : {"bronce", "plata", "oro"})
      EXPECT_EQ(star->find_child(pic, false)->visible(), e.badge && *e.badge == pic) << pic;
    EXPECT_EQ(badges[e.key], e.badge ? nlohmann::json(*e.badge) : nlohmann::json(nullptr));
  }
}

TEST_F(Menus, ColourSetLabelsTakeTheirFamilyColours) {
  open(kSetChoice);
  auto label_of = [&](const char* key) { return app().current_scene()->find_as<game::SetButton>(key)->find_as<engine::Label>("Label"); };
  engine::Label* red = label_of("red");
  EXPECT_EQ(red->text(), "1");
  EXPECT_EQ(red->font_color(), Color::hex("FF4136"));
  EXPECT_EQ(red->outline_color(), Color::hex("800600"));
  engine::Label* pink = label_of("pink");
  EXPECT_EQ(pink->text(), "7");
  EXPECT_EQ(pink->font_color(), Color::hex("EF8BDF"));
  EXPECT_EQ(pink->outline_color(), Color::hex("F012BE"));
  for (int n = 1; n <= 7; ++n) {
    std::string key = game::family_of_set_row(n);
    SCOPED_TRACE(key);
    EXPECT_EQ(label_of(key.c_str())->text(), std::to_string(n));
  }

  auto* labels = app().current_scene()->find_as<game::SetButton>("rainbow")->find_child("Labels");
  ASSERT_NE(labels, nullptr);
  auto* l2 = labels->find_as<engine::Label>("Label2");
  auto* l3 = labels->find_as<engine::Label>("Label3");
  EXPECT_EQ(l2->font_color(), Color::hex("FF851B"));
  EXPECT_EQ(l2->outline_color(), Color::hex("663000"));
  EXPECT_EQ(l3->font_color(), Color::hex("FFDC00"));
  EXPECT_EQ(l3->outline_color(), Color::hex("665800"));
  // Each of the seven takes its own set's colours: no two alike.
  for (int n = 1; n <= 7; ++n) {
    auto* l = labels->find_as<engine::Label>("Label" + std::to_string(n));
    ASSERT_NE(l, nullptr);
    EXPECT_FALSE(l->text().empty());
    const game::ColorFamily* fam = game::color_family(game::family_of_set_row(n));
    EXPECT_EQ(l->font_color(), Color::hex(fam->font_color)) << n;
    EXPECT_EQ(l->outline_color(), Color::hex(fam->font_outline_modulate)) << n;
  }
}

TEST_F(Menus, ColourSetRecordsTheSetAndKeepsTheLevelNumber) {
  struct Pick {
    const char* key;
    int set_row;
  };
  for (const Pick& p : {Pick{"rainbow", 0}, Pick{"red", 1}, Pick{"purple", 6}, Pick{"pink", 7}}) {
    SCOPED_TRACE(p.key);
    g().selection = {"green", 4, 9};
    open(kSetChoice);
    ASSERT_TRUE(drive().tap(p.key));
    EXPECT_EQ(app().current_scene_path(), kLevelChoice);
    EXPECT_EQ(g().selection.family, p.key);
    EXPECT_EQ(g().selection.set_row, p.set_row);
    EXPECT_EQ(g().selection.level_number, 9);
    // The level selection names and colours itself after the chosen set.
    auto* title = app().current_scene()->get_as<engine::Label>("contenido/LevelBox/Label");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), p.key);
    EXPECT_EQ(title->font_color(), Color::hex(game::color_family(p.key)->font_color));
    EXPECT_EQ(title->outline_color(), Color::hex(game::color_family(p.key)->font_outline_modulate));
  }
}

// ----------------------------------------------------------------- level buttons

TEST_F(Menus, LevelButtonsNumberOnFromRowToRowAndReadTheirOwnEntry) {
  g().selection = {"red", 1, 0};
  g().stars[1][0] = 0;  // level 1: no rating yet
  g().stars[1][5] = 2;  // level 6
  g().stars[1][24] = 3;  // level 25
  g().stars[1][25] = 1;  // the set rating is nobody's level
  g().stars[2][5] = 3;  // another set's level 6
  open(kLevelChoice);

  engine::Element* rows = app().current_scene()->find_child("LevelBox")->find_child("Filas", false);
  ASSERT_NE(rows, nullptr);
  ASSERT_EQ(rows->children().size(), 5u);
  int expected = 1;
  for (auto& row : rows->children()) {
    ASSERT_EQ(row->children().size(), 5u);
    for (auto& c : row->children()) {
      auto* b = dynamic_cast<game::LevelButton*>(c.get());
      ASSERT_NE(b, nullptr);
      EXPECT_EQ(b->number, expected);
      EXPECT_EQ(b->name(), std::to_string(expected));
      EXPECT_EQ(b->find_as<engine::Label>("Label")->text(), std::to_string(expected));
      ++expected;
    }
  }

  auto* first_of_row_two = dynamic_cast<game::LevelButton*>(rows->children()[1]->children()[0].get());
  EXPECT_EQ(first_of_row_two->number, 6);
  EXPECT_EQ(first_of_row_two->badge().shown(), "plata");
  const nlohmann::json badges = state()["badges"];
  EXPECT_EQ(badges["1"], nullptr);
  EXPECT_EQ(badges["6"], "plata");
  EXPECT_EQ(badges["25"], "oro");
  for (int n : {2, 5, 7, 24}) EXPECT_EQ(badges[std::to_string(n)], nullptr) << n;
  EXPECT_FALSE(find<game::LevelButton>("1")->find_child("star", false)->visible());

  ASSERT_TRUE(drive().tap("6"));
  EXPECT_EQ(app().current_scene_path(), kGame);
  EXPECT_EQ(g().selection.level_number, 6);
  EXPECT_EQ(g().selection.family, "red");

  // A rating is told by the number of its stars, not only by their metal.
  auto shown_stars = [](const engine::Element& button) {
    int n = 0;
    const engine::Element* star = button.find_child("star", false);
    for (auto& rating : star->children())
      if (rating->visible_in_tree())
        for (auto& s : rating->children()) n += s->visible_in_tree() ? 1 : 0;
    return n;
  };
  g().stars[1][1] = 1;
  g().stars[1][2] = 3;
  open(kLevelChoice);
  for (auto [level, stars] : {std::pair{1, 0}, {2, 1}, {6, 2}, {3, 3}})
    EXPECT_EQ(shown_stars(*find<game::LevelButton>(std::to_string(level))), stars) << "level " << level;
}

TEST_F(Menus, RatedLevelsShowTheirFinishedBoardBehindALegibleNumber) {
  g().selection = {"red", 1, 0};
  g().stars[1][0] = 1;   // red 1, a picture
  g().stars[1][24] = 3;  // red 25, random colours
  open(kLevelChoice);
  EXPECT_EQ(state()["pictures"], nlohmann::json({1, 25}));
  for (int n : {2, 24}) EXPECT_FALSE(find<game::LevelButton>(std::to_string(n))->find_child("miniatura", false)->visible()) << n;

  // The picture holds exactly the colours the board is played in, cell by cell (a
  // random board: its family's colours, which the game plays shuffled).
  for (int level : {1, 25}) {
    SCOPED_TRACE(level);
    auto* b = find<game::LevelButton>(std::to_string(level));
    auto* m = b->find_as<game::Thumbnail>("miniatura");
    ASSERT_TRUE(m && m->visible());
    const std::array<std::optional<Color>, 64> cells = m->cells;
    auto* label = b->find_as<engine::Label>("Label");
    EXPECT_GE(engine::contrast_ratio(label->font_color(), label->outline_color()), 4.5) << "the number keeps a halo over the picture";
    EXPECT_GT(label->outline_size(), 0);

    g().selection.level_number = level;
    open(kGame);
    auto* game_screen = dynamic_cast<game::Game*>(app().current_scene());
    ASSERT_NE(game_screen, nullptr);
    std::vector<std::string> played, pictured;
    for (int i = 0; i < 64; ++i) {
      game::Square* sq = game_screen->board.at({i % 8, i / 8});
      EXPECT_EQ(sq != nullptr, cells[static_cast<std::size_t>(i)].has_value()) << "cell " << i;
      if (sq) played.push_back(sq->self_modulate().to_hex());
      if (cells[static_cast<std::size_t>(i)]) pictured.push_back(cells[static_cast<std::size_t>(i)]->to_hex());
    }
    if (level == 1) {
      EXPECT_EQ(played, pictured);
    } else {
      std::sort(played.begin(), played.end());
      std::sort(pictured.begin(), pictured.end());
      EXPECT_EQ(played, pictured);
    }
    open(kLevelChoice);
  }
  // An unrated level shows its number as before: no halo.
  EXPECT_EQ(find<game::LevelButton>("2")->find_as<engine::Label>("Label")->outline_size(), 0);
}

TEST_F(Menus, PurpleFifteenHasAButtonAndPlaysTheDefaultBoard) {
  ASSERT_EQ(game::find_level("purple", 15), nullptr) << "the purple set was meant to have no level 15";
  g().stars[6][14] = 3;
  open(kSetChoice);
  ASSERT_TRUE(drive().tap("purple"));
  auto* b = find<game::LevelButton>("15");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->badge().shown(), "oro");
  // Its picture is the default board: all 64 cells in purple's colours.
  auto* m = b->find_as<game::Thumbnail>("miniatura");
  ASSERT_TRUE(m && m->visible());
  EXPECT_TRUE(std::all_of(m->cells.begin(), m->cells.end(), [](const auto& c) { return c.has_value(); }));
  ASSERT_TRUE(drive().tap("15"));
  ASSERT_EQ(app().current_scene_path(), kGame);
  EXPECT_EQ(g().selection.level_number, 15);
  EXPECT_EQ(g().total_squares, 64);
}

}  // namespace
