// Every screen at the window sizes players have: a small and a large phone, a tall phone,
// a phone on its side, and desktop screens lying wide, with a banner at the bottom. Nothing
// that can be tapped and no text is cut off by the window or lies on another; no text is
// wider than its box; the back notice covers nothing that can be tapped; the headers keep
// to the window's top; the board keeps its square cells. And without a banner (as every
// build without an ad network plays), the landscape layout gives the board cells at least
// as large as the portrait one gives on the same screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app.hpp"
#include "engine/driver.hpp"
#include "engine/widgets/label.hpp"
#include "game/app/autoplay.hpp"
#include "game/app/commands.hpp"
#include "game/app/setup.hpp"
#include "game/daily/daily.hpp"
#include "game/menus/exit_guard.hpp"
#include "game/state/global.hpp"
#include "game/ui/paths.hpp"
#include "support/harness.hpp"
#include "support/platform_choice.hpp"

using engine::Rect;
using engine::Vec2;

namespace {

struct Size {
  int w, h;
};
constexpr Size kSizes[] = {{360, 640}, {720, 1280}, {1080, 2400}, {390, 844}, {844, 390}, {1280, 720}, {1366, 768}, {1920, 1080}};

// Elements of the header and where they stand on each design: as far from the window's
// top at every size (a top below 0: centred with the rest on that design).
struct Pinned {
  const char* path;
  float portrait_top, landscape_top;
};

struct ScreenCase {
  const char* name;
  const char* layout;
  std::vector<Pinned> pinned;
  // What the screen is opened on (the ratings, say), before the common selection's counts.
  std::function<void(game::Global&)> prepare = {};
  // A card over the screen that takes every tap: what can be tapped and read then is in it.
  const char* modal = nullptr;
};

void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

// Two rectangles share more than a rounding's width.
bool overlap(const Rect& a, const Rect& b) {
  constexpr float e = 0.01f;
  return a.pos.x + e < b.pos.x + b.size.x && b.pos.x + e < a.pos.x + a.size.x && a.pos.y + e < b.pos.y + b.size.y &&
         b.pos.y + e < a.pos.y + a.size.y;
}

// Texts laid on what can be tapped on purpose: the power-up's cost on its token's corner.
bool meant_to_lie_on(const engine::Label& l, const engine::Element& tap) {
  return l.parent() && l.parent()->name() == "coste" && tap.name() == "BotonPoder";
}

bool inside_window(const Rect& r, Vec2 window) {
  return r.pos.x >= 0 && r.pos.y >= 0 && r.pos.x + r.size.x <= window.x && r.pos.y + r.size.y <= window.y;
}

std::string describe(const engine::Element& e) {
  const Rect r = e.global_rect();
  std::string what = e.name();
  if (auto* l = dynamic_cast<const engine::Label*>(&e)) what += " \"" + l->text() + "\"";
  return what + " at (" + std::to_string(r.pos.x) + ", " + std::to_string(r.pos.y) + ") size " + std::to_string(r.size.x) +
         " x " + std::to_string(r.size.y);
}

bool shown(const engine::Element& e) { return e.visible() && e.global_modulate().a > 0; }

// What a player can tap: enabled buttons and the banner, shown; and what a player reads:
// the texts shown.
// The stand-in banner's own small print is no text of the game's; a screen's own ground,
// which takes a swipe across the gallery's page, is no button.
void collect(const engine::Element& e, std::vector<const engine::Element*>& taps, std::vector<const engine::Label*>& texts,
             bool in_ad = false) {
  if (!shown(e)) return;
  in_ad = in_ad || e.name() == "ad_demo";
  const engine::App* app = engine::app_of(e);
  if (e.takes_pointer() && !(app && &e == app->current_scene())) taps.push_back(&e);
  if (auto* l = dynamic_cast<const engine::Label*>(&e); l && !in_ad && !l->text().empty() && l->font()) texts.push_back(l);
  for (auto& c : e.children()) collect(*c, taps, texts, in_ad);
}

bool inside_of(const engine::Element& e, const engine::Element& ancestor) {
  for (const engine::Element* p = e.parent(); p; p = p->parent())
    if (p == &ancestor) return true;
  return false;
}

bool nested(const engine::Element& a, const engine::Element& b) { return &a == &b || inside_of(a, b) || inside_of(b, a); }

// The rectangle a label's text takes: as wide as the text and as tall as a line of its
// font, centred in the label's box (as every label of the game is aligned).
Rect text_rect(const engine::Label& l) {
  const Rect box = l.global_rect();
  const engine::Vec2 scale = l.global_transform().scale;
  const float w = l.font()->text_width(l.text()) * scale.x;
  const float h = std::min(box.size.y, static_cast<float>(l.font()->size()) * 1.15f * scale.y);
  return {{box.pos.x + (box.size.x - w) / 2, box.pos.y + (box.size.y - h) / 2}, {w, h}};
}

// The game with its stand-in ads (a banner at the bottom), before any screen.
struct WithAds {
  WithAds() : app(testing_support::make_test_platform(), testing_support::headless_options(dir.path)), d(app) {
    game::StartOptions s;
    s.first_screen = false;
    s.demo_ads = true;
    s.date = engine::Date{2027, 1, 5};
    game::install(app, s);
    game::add_describers(d.describers());
    // A streak and a result of the day, so that the daily screen shows all of its parts.
    game::Daily& day = *game::daily(app);
    day.finish(day.today() - 1, 30, 24);
    day.finish(day.today(), 42, 38);
  }
  testing_support::TempDir dir;
  engine::App app;
  engine::Driver d;
};

class WindowSizes : public ::testing::TestWithParam<ScreenCase>, protected WithAds {};

TEST_P(WindowSizes, NothingCutOffOrCoveredAndTheHeaderHugsTheTop) {
  const ScreenCase& c = GetParam();
  game::Global& g = *game::global(app);
  g.selection = {"blue", 5, 3};
  g.total_squares = 64;
  g.moves = 70;
  if (c.prepare) c.prepare(g);
  ASSERT_TRUE(app.change_scene(c.layout));
  d.wait(7.0);  // the results screen's buttons are shown and its interstitial is over by then
  for (const Size& size : kSizes) {
    SCOPED_TRACE(std::to_string(size.w) + " x " + std::to_string(size.h));
    d.resize(size.w, size.h);
    const Vec2 window = app.logical_size();
    EXPECT_EQ(app.landscape(), size.w > size.h);
    std::vector<const engine::Element*> taps;
    std::vector<const engine::Label*> texts;
    const engine::Element* top = c.modal ? app.current_scene()->get(c.modal) : &app.root();
    ASSERT_TRUE(top && shown(*top)) << c.modal;
    collect(*top, taps, texts);
    std::erase(taps, top);  // a card's shade, which a tap anywhere closes, is no button either
    ASSERT_GE(taps.size(), c.modal ? 1u : 2u);
    for (const engine::Element* t : taps) {
      EXPECT_TRUE(inside_window(t->global_rect(), window)) << describe(*t) << " is cut off by the window";
      for (const engine::Element* u : taps) {
        if (t < u && !nested(*t, *u)) {
          EXPECT_FALSE(overlap(t->global_rect(), u->global_rect())) << describe(*t) << " lies on " << describe(*u);
        }
      }
    }
    for (const engine::Label* l : texts) {
      const Rect r = text_rect(*l);
      EXPECT_TRUE(inside_window(r, window)) << describe(*l) << " is cut off by the window";
      EXPECT_LE(r.size.x, l->global_rect().size.x + 0.5f) << describe(*l) << " is wider than its box";
      for (const engine::Label* m : texts) {
        if (l < m && !nested(*l, *m)) {
          EXPECT_FALSE(overlap(r, text_rect(*m))) << describe(*l) << " lies on " << describe(*m);
        }
      }
      for (const engine::Element* t : taps) {
        if (!nested(*l, *t) && !meant_to_lie_on(*l, *t)) {
          EXPECT_FALSE(overlap(r, t->global_rect())) << describe(*l) << " lies on " << describe(*t);
        }
      }
    }

    for (const Pinned& p : c.pinned) {
      if (app.landscape() && p.landscape_top < 0) continue;  // centred in landscape, with the board
      const engine::Element* e = app.current_scene()->get(p.path);
      ASSERT_NE(e, nullptr) << p.path;
      EXPECT_FLOAT_EQ(e->global_rect().pos.y, app.landscape() ? p.landscape_top : p.portrait_top) << p.path;
    }
    if (app.current_scene()->name() == std::string("Game")) {
      const nlohmann::json board = d.state()["board"];
      EXPECT_EQ(board["offset"].get<float>(), 80.0f) << "square cells of the design's size";
      const Rect b = app.current_scene()->get("CTablero")->global_rect();
      EXPECT_EQ(b.size, (Vec2{640, 640}));
      EXPECT_TRUE(inside_window(b, window));
    }

    d.back();
    const engine::Element* notice = game::exit_guard(app)->find_child("Popup");
    ASSERT_TRUE(notice && notice->visible());
    const Rect n = notice->global_rect();
    EXPECT_TRUE(inside_window(n, window)) << describe(*notice) << " is cut off by the window";
    for (const engine::Element* t : taps) EXPECT_FALSE(overlap(n, t->global_rect())) << "the notice covers " << describe(*t);
    for (const auto& line : notice->children()) {
      if (auto* l = dynamic_cast<const engine::Label*>(line.get()); l && l->visible()) {
        EXPECT_LE(text_rect(*l).size.x, n.size.x) << "the notice's " << describe(*l) << " is wider than its place";
      }
    }
    d.wait(game::kExitGuardSeconds);  // the guard is idle again
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, WindowSizes,
                         ::testing::Values(ScreenCase{"main_menu", game::layouts::kMain, {}},
                                           ScreenCase{"colour_sets", game::layouts::kSetChoice,
                                                      {{"contenido/volver", 44, 24}, {"contenido/titulo", 44, 24}}},
                                           ScreenCase{"level_choice", game::layouts::kLevelChoice,
                                                      {{"contenido/volver", 44, 24}, {"contenido/LevelBox/Label", 44, 200}}},
                                           ScreenCase{"daily", game::layouts::kDailyScreen,
                                                      {{"contenido/volver", 44, 24}, {"contenido/titulo", 44, 24}}},
                                           ScreenCase{"gallery", game::layouts::kGallery,
                                                      {{"contenido/volver", 44, 24}, {"contenido/titulo", 44, 24}}},
                                           ScreenCase{"game", game::layouts::kGame, {{"volver", 87, -1}, {"CPuntuacion", 60, -1}}},
                                           ScreenCase{"results", game::layouts::kResultsScreen, {}},
                                           // The blue set's last level rated on this screen: its card.
                                           ScreenCase{"set_complete", game::layouts::kResultsScreen, {},
                                                      [](game::Global& g) {
                                                        for (int& e : g.stars[5]) e = 1;
                                                        g.stars[5][2] = 0;
                                                      },
                                                      "set_complete/card"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The game screen once its board is complete: the picture covers the board and its name
// shows over the emptied tray, and a back request then (during the completion sound) must
// not hide it. At every size the notice and the name stand apart, both in the window, and
// the notice covers nothing that can still be tapped (the token is, until the switch).
class FinishedBoard : public ::testing::Test, protected WithAds {};

TEST_F(FinishedBoard, TheBackNoticeNeverHidesThePicturesName) {
  for (const Size& size : kSizes) {
    SCOPED_TRACE(std::to_string(size.w) + " x " + std::to_string(size.h));
    d.resize(size.w, size.h);
    game::global(app)->selection = {"red", 1, 1};
    ASSERT_TRUE(app.change_scene(game::layouts::kGame));
    d.frames(1);
    ASSERT_TRUE(game::autoplay(d).completed);
    d.frames(1);
    ASSERT_EQ(d.state()["game"]["nivel_completado"], true);
    d.wait(0.2);
    const engine::Element* name = app.current_scene()->find_child("nombre_fin");
    ASSERT_TRUE(name && name->visible());
    std::vector<const engine::Element*> taps;
    std::vector<const engine::Label*> texts;
    collect(app.root(), taps, texts);
    ASSERT_FALSE(taps.empty());

    d.back();
    ASSERT_EQ(app.current_scene()->name(), std::string("Game")) << "still the finished board";
    const engine::Element* notice = game::exit_guard(app)->find_child("Popup");
    ASSERT_TRUE(notice && notice->visible());
    const Vec2 window = app.logical_size();
    const Rect n = notice->global_rect(), m = name->global_rect();
    EXPECT_FALSE(overlap(n, m)) << describe(*notice) << " hides " << describe(*name);
    for (const Rect& r : {n, m}) EXPECT_TRUE(inside_window(r, window));
    for (const engine::Element* t : taps) EXPECT_FALSE(overlap(n, t->global_rect())) << "the notice covers " << describe(*t);

    // The picture lies on the board, wherever the design puts it; its name, near the end
    // of its entrance, over the emptied tray: on no button, off the picture, in the window.
    const Rect board = app.current_scene()->get("CTablero")->global_rect();
    const Rect picture = app.current_scene()->get("reveal")->global_rect();
    EXPECT_TRUE(picture.pos == board.pos && picture.size == board.size) << "the picture covers the board";
    d.wait(1.0);
    const auto* label = dynamic_cast<const engine::Label*>(name);
    ASSERT_NE(label, nullptr);
    const Rect said = text_rect(*label);
    EXPECT_TRUE(inside_window(said, window)) << describe(*name);
    EXPECT_FALSE(overlap(said, board)) << describe(*name) << " lies on the picture";
    EXPECT_LE(said.size.x, label->global_rect().size.x + 0.5f) << describe(*name) << " is wider than its box";
    for (const engine::Element* t : taps) EXPECT_FALSE(overlap(said, t->global_rect())) << describe(*name) << " lies on " << describe(*t);
    d.wait(game::kExitGuardSeconds);  // the guard is idle again
  }
}

// The offer of the numbers and then the token's tip, each shown while the window takes
// every size in turn (a screen that turns, not one built again): in the window, on no
// button and, the tip, on nothing a player reads or plays either (the board, the tray,
// the scoreboard), with its point at the token and its lines inside it.
class SaidOnce : public ::testing::Test, protected WithAds {};

TEST_F(SaidOnce, TheOfferAndTheTipCoverNothingAPlayerNeeds) {
  game::global(app)->selection = {"red", 1, 25};
  ASSERT_TRUE(app.change_scene(game::layouts::kGame));
  d.frames(1);
  ASSERT_TRUE(d.state()["game"]["numbers_offer"]["shown"].get<bool>());
  engine::Element* screen = app.current_scene();
  const engine::Element* offer = screen->find_child("numbers_offer");
  const engine::Element* tip = screen->find_child("power_up_tip");
  ASSERT_TRUE(offer && tip);
  auto check = [&](const engine::Element& card, bool shields_play) {
    for (const Size& size : kSizes) {
      SCOPED_TRACE(std::to_string(size.w) + " x " + std::to_string(size.h));
      d.resize(size.w, size.h);
      ASSERT_TRUE(shown(card));
      const Vec2 window = app.logical_size();
      const Rect r = card.global_rect();
      EXPECT_TRUE(inside_window(r, window)) << describe(card) << " is cut off by the window";
      std::vector<const engine::Element*> taps;
      std::vector<const engine::Label*> texts;
      collect(app.root(), taps, texts);
      for (const engine::Element* t : taps) {
        if (!nested(*t, card)) {
          EXPECT_FALSE(overlap(r, t->global_rect())) << describe(card) << " covers " << describe(*t);
        }
      }
      for (const engine::Label* l : texts) {
        if (inside_of(*l, card)) {
          EXPECT_LE(text_rect(*l).size.x, l->global_rect().size.x + 0.5f) << describe(*l) << " is wider than its box";
          EXPECT_TRUE(inside_window(text_rect(*l), window)) << describe(*l);
        } else if (shields_play) {
          EXPECT_FALSE(overlap(r, text_rect(*l))) << describe(card) << " covers " << describe(*l);
        }
      }
      if (!shields_play) continue;
      for (const char* part : {"CTablero", "CPiezas", "CPuntuacion/Marcador"})
        EXPECT_FALSE(overlap(r, screen->get(part)->global_rect())) << describe(card) << " covers " << part;
      // Its point at the token, from the card's edge (its foot tucked a little into the card).
      const Rect point = card.find_child("tail", false)->global_rect(), token = screen->get("CPuntuacion/SlotPoder2")->global_rect();
      EXPECT_GT(point.center().x, token.pos.x);
      EXPECT_LT(point.center().x, token.pos.x + token.size.x);
      EXPECT_GE(point.pos.y + point.size.y, r.pos.y);
      EXPECT_LE(point.pos.y + point.size.y, r.pos.y + 4);
      EXPECT_LE(point.pos.y, token.pos.y + token.size.y + 10) << "the point reaches up to the token";
      // One line under another.
      std::vector<const engine::Label*> lines;
      for (const engine::Label* l : texts)
        if (inside_of(*l, card)) lines.push_back(l);
      ASSERT_GE(lines.size(), 2u);
      for (const engine::Label* a : lines)
        for (const engine::Label* b : lines) {
          if (a < b) {
            EXPECT_FALSE(overlap(text_rect(*a), text_rect(*b))) << describe(*a) << " lies on " << describe(*b);
          }
        }
    }
  };
  check(*offer, false);
  ASSERT_TRUE(d.tap("no_thanks"));
  d.move({-50, -50});  // the pointer off the screen's buttons: the tip stays its time
  ASSERT_TRUE(d.state()["game"]["power_up_tip"].get<bool>());
  check(*tip, true);
}

// Where everything of a screen stands, by its path in the screen (with its place among
// its siblings): each shown element's rectangle, and a text's words and size.
using Layout = std::map<std::string, std::string>;

void lay_down(const engine::Element& e, const std::string& path, Layout& out) {
  if (!shown(e)) return;
  // The board's squares and the tray's balls are a new draw in every game; the hint wanders.
  for (const char* apart : {"CTablero", "CPiezas", "pista"})
    if (e.name() == apart) return;
  const Rect r = e.global_rect();
  std::ostringstream said;
  said << r.pos.x << "," << r.pos.y << " " << r.size.x << "x" << r.size.y;
  if (auto* l = dynamic_cast<const engine::Label*>(&e); l && l->font()) said << " \"" << l->text() << "\" " << l->font()->size() << " px";
  out[path] = said.str();
  int i = 0;
  for (auto& c : e.children()) lay_down(*c, path + "/" + std::to_string(i++) + ":" + c->name(), out);
}

struct TurnCase {
  const char* name;
  std::function<void(engine::App&, engine::Driver&)> open;  // opens the screen and waits a while
};
void PrintTo(const TurnCase& c, std::ostream* os) { *os << c.name; }

// A screen turned with the window is laid out as one built on the design it turns to: no
// element keeps a place, a size or a text's size from the other (a phone turned either
// way, each with its banner).
class TurnedScreens : public ::testing::TestWithParam<TurnCase> {};

TEST_P(TurnedScreens, LookAsIfBuiltOnTheDesignTheyTurnTo) {
  const TurnCase& c = GetParam();
  for (const Size& from : {Size{390, 844}, Size{844, 390}}) {
    const Size to{from.h, from.w};
    SCOPED_TRACE(std::to_string(from.w) + " x " + std::to_string(from.h) + " turned");
    WithAds turned, built;
    turned.d.resize(from.w, from.h);
    c.open(turned.app, turned.d);
    turned.d.resize(to.w, to.h);
    turned.d.wait(0.5);
    built.d.resize(to.w, to.h);
    c.open(built.app, built.d);
    built.d.frames(1);  // the frame the other one turned in
    built.d.wait(0.5);
    ASSERT_EQ(turned.app.landscape(), to.w > to.h);
    Layout a, b;
    lay_down(*turned.app.current_scene(), "", a);
    lay_down(*built.app.current_scene(), "", b);
    for (const auto& [path, where] : b) {
      const auto it = a.find(path);
      if (it == a.end()) {
        ADD_FAILURE() << path << " is shown when built so (" << where << "), not when turned";
        continue;
      }
      EXPECT_EQ(it->second, where) << path;
    }
    for (const auto& [path, where] : a)
      if (!b.count(path)) ADD_FAILURE() << path << " is shown when turned (" << where << "), not when built so";
  }
}

void open_at(engine::App& app, engine::Driver& d, const char* layout, double seconds) {
  ASSERT_TRUE(app.change_scene(layout));
  d.wait(seconds);
}

// Blue 3's 64 squares in so many moves, on the results screen.
void open_results(engine::App& app, engine::Driver& d, int moves, double seconds) {
  game::Global& g = *game::global(app);
  g.selection = {"blue", 5, 3};
  g.total_squares = 64;
  g.moves = moves;
  open_at(app, d, game::layouts::kResultsScreen, seconds);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, TurnedScreens,
    ::testing::Values(
        TurnCase{"main_menu", [](engine::App& a, engine::Driver& d) { open_at(a, d, game::layouts::kMain, 2); }},
        TurnCase{"colour_sets",
                 [](engine::App& a, engine::Driver& d) {
                   game::global(a)->stars[3].fill(3);  // yellow all gold: its frame and words
                   game::global(a)->stars[1][0] = 2;
                   open_at(a, d, game::layouts::kSetChoice, 0.5);
                 }},
        TurnCase{"level_choice",
                 [](engine::App& a, engine::Driver& d) {
                   game::global(a)->selection = {"red", 1, 1};
                   game::global(a)->stars[1][0] = 2;  // red 2 is the next to play
                   open_at(a, d, game::layouts::kLevelChoice, 0.5);
                 }},
        TurnCase{"gallery",
                 [](engine::App& a, engine::Driver& d) {
                   game::global(a)->stars[1][2] = 1;  // a picture found, on two lines in some languages
                   game::global(a)->selection = {"red", 1, 1};
                   open_at(a, d, game::layouts::kGallery, 0.5);
                 }},
        TurnCase{"daily", [](engine::App& a, engine::Driver& d) { open_at(a, d, game::layouts::kDailyScreen, 0.5); }},
        // The tip over its first seconds, on a board with a picture.
        TurnCase{"game_with_the_tip",
                 [](engine::App& a, engine::Driver& d) {
                   game::global(a)->selection = {"red", 1, 7};
                   open_at(a, d, game::layouts::kGame, 1);
                 }},
        TurnCase{"game_with_the_offer",
                 [](engine::App& a, engine::Driver& d) {
                   game::global(a)->selection = {"red", 1, 25};
                   open_at(a, d, game::layouts::kGame, 1);
                 }},
        // The reveal half way and the picture's name coming in.
        TurnCase{"reveal",
                 [](engine::App& a, engine::Driver& d) {
                   game::global(a)->selection = {"red", 1, 1};
                   open_at(a, d, game::layouts::kGame, 0.1);
                   ASSERT_TRUE(game::autoplay(d).completed);
                   d.wait(0.3);
                 }},
        // The bar filling, and then the buttons and the next star's line.
        TurnCase{"results_rating", [](engine::App& a, engine::Driver& d) { open_results(a, d, 75, 0.6); }},
        TurnCase{"results_done", [](engine::App& a, engine::Driver& d) { open_results(a, d, 75, 7); }},
        // The blue set's last level rated there: its card.
        TurnCase{"set_complete",
                 [](engine::App& a, engine::Driver& d) {
                   for (int& e : game::global(a)->stars[5]) e = 1;
                   game::global(a)->stars[5][2] = 0;
                   open_results(a, d, 70, 7);
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// A board cell in points: the logical cell times the window's points per logical pixel.
float cell_points(engine::App& app, engine::Driver& d) {
  return d.state()["board"]["offset"].get<float>() * app.window_size().x / app.logical_size().x;
}

// On its side, a phone's board is as large as upright, and a desktop's larger.
TEST(WindowSizesWithoutABanner, TheLandscapeBoardHasCellsAtLeastAsLargeAsThePortraitOne) {
  testing_support::TestApp t(true, 390, 844);
  game::global(*t.app)->selection = {"red", 1, 7};
  ASSERT_TRUE(t.app->change_scene(game::layouts::kGame));
  t.drive->frames(1);
  for (const Size& size : kSizes) {
    if (size.w <= size.h) continue;
    SCOPED_TRACE(std::to_string(size.w) + " x " + std::to_string(size.h));
    t.drive->resize(size.h, size.w);
    const float upright = cell_points(*t.app, *t.drive);
    t.drive->resize(size.w, size.h);
    ASSERT_TRUE(t.app->landscape());
    const float on_its_side = cell_points(*t.app, *t.drive);
    // (Logical sizes are whole pixels: a rounding of a twentieth of a point either way.)
    EXPECT_GE(on_its_side, upright - 0.05f) << "portrait " << upright << " pt, landscape " << on_its_side << " pt";
    if (size.w == 844) {
      EXPECT_NEAR(upright, 43.3f, 0.1f);
      EXPECT_NEAR(on_its_side, 43.3f, 0.1f) << "it was 24.4 pt while the portrait layout served it too";
    }
  }
}

}  // namespace
