// Legibility, read off the rendered screens at 720 × 1280, and on their side at 1280 × 720
// (drawn by the SDL platform's software renderer): every text, icon and star state of
// every screen stands out from what lies behind it, in every language the game speaks.
//
// How a mark is measured: the screen is drawn with every mark hidden (the ground), and
// once with only the mark shown. The pixels that differ are the mark's: a text's glyphs
// in their very colour, an icon's edge just inside its soft rim. They are compared, pixel
// by pixel, with the ground at the same place, and the worst tenth decides ("edge").
// Outlined text is also read as its fill against its own halo ("halo"), from a third
// drawing with the fill left out; the better of the two counts. Needed: 4.5 : 1 for text,
// 3 : 1 for text of 48 design pixels and more (24 points on a 360-point-wide phone) and
// for icons, stars and the focus ring.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app.hpp"
#include "engine/widgets/button.hpp"
#include "engine/widgets/label.hpp"
#include "engine/widgets/sprite.hpp"
#include "game/app/autoplay.hpp"
#include "game/board/square.hpp"
#include "game/colors/colormap.hpp"
#include "game/daily/daily.hpp"
#include "game/flow/game.hpp"
#include "game/language/language.hpp"
#include "game/menus/exit_guard.hpp"
#include "game/state/global.hpp"
#include "game/state/settings.hpp"
#include "game/ui/paths.hpp"
#include "support/game_test.hpp"
#include "support/harness.hpp"
#include "support/languages.hpp"
#include "support/picture.hpp"

using engine::Color;
using testing_support::Picture;

namespace {

constexpr double kText = 4.5, kLargeText = 3.0, kGraphic = 3.0;
constexpr float kLargeTextPx = 48;

// A text, an icon or a star picture: what the player must be able to make out. A mark
// takes its children with it (a star's outline, a title's shadow).
bool is_mark(const engine::Element& e) {
  if (auto* l = dynamic_cast<const engine::Label*>(&e)) return !l->text().empty() && l->font() && l->font_color().a > 0;
  auto pictured = [](const std::string& t) { return t == "star" || t.rfind("star:", 0) == 0 || t.rfind("icon:", 0) == 0; };
  if (auto* s = dynamic_cast<const engine::Sprite*>(&e)) return pictured(s->texture());
  if (auto* b = dynamic_cast<const engine::Button*>(&e)) return pictured(b->texture());
  return false;
}

void collect(engine::Element& e, std::vector<engine::Element*>& out) {
  if (!e.visible() || e.global_modulate().a <= 0.01f) return;
  if (is_mark(e)) {
    out.push_back(&e);
    return;
  }
  for (auto& c : e.children()) collect(*c, out);
}

std::string path_of(const engine::Element& e, const engine::Element& top) {
  std::string p = e.name();
  for (const engine::Element* a = e.parent(); a && a != &top; a = a->parent()) p = a->name() + "/" + p;
  if (auto* l = dynamic_cast<const engine::Label*>(&e)) p += " \"" + l->text() + "\"";
  return p;
}

struct Reading {
  std::string mark;
  double needed = 0, edge = 0, halo = 0;  // halo: 0 when the mark has none
  double ratio() const { return std::max(edge, halo); }
};

// The part of the picture a mark is read in: its rectangle and a margin round it.
struct Box {
  int x0 = 0, y0 = 0, w = 0, h = 0;
  int stride = 0;  // the picture's width
  int global(int i) const { return (y0 + i / w) * stride + x0 + i % w; }
  bool meets(const Box& o) const { return x0 < o.x0 + o.w && o.x0 < x0 + w && y0 < o.y0 + o.h && o.y0 < y0 + h; }
};

Box box_of(const engine::Element& e, const Picture& p) {
  const engine::Rect r = e.global_rect();
  const int m = 16;
  const int x0 = std::max(0, static_cast<int>(r.pos.x) - m), y0 = std::max(0, static_cast<int>(r.pos.y) - m);
  const int x1 = std::min(p.w, static_cast<int>(r.pos.x + r.size.x) + m), y1 = std::min(p.h, static_cast<int>(r.pos.y + r.size.y) + m);
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0), p.w};
}

Color colour_at(const Picture& p, int i) { return p.color(i % p.w, i / p.w); }

// The box's pixels where `a` differs from `b` by more than rounding.
std::vector<char> differ(const Picture& a, const Picture& b, const Box& box) {
  std::vector<char> m(static_cast<std::size_t>(box.w) * box.h, 0);
  for (std::size_t i = 0; i < m.size(); ++i) {
    const std::size_t g = static_cast<std::size_t>(box.global(static_cast<int>(i))) * 4;
    for (int c = 0; c < 3; ++c)
      if (std::abs(a.rgba[g + c] - b.rgba[g + c]) > 8) m[i] = 1;
  }
  return m;
}

// The mask's pixels with every pixel within `r` of them in the mask too (box indices).
std::vector<int> inside(const std::vector<char>& m, const Box& box, int r) {
  std::vector<int> out;
  for (int y = r; y < box.h - r; ++y)
    for (int x = r; x < box.w - r; ++x) {
      if (!m[static_cast<std::size_t>(y) * box.w + x]) continue;
      bool all = true;
      for (int dy = -r; dy <= r && all; ++dy)
        for (int dx = -r; dx <= r && all; ++dx) all = m[static_cast<std::size_t>(y + dy) * box.w + x + dx];
      if (all) out.push_back(y * box.w + x);
    }
  return out;
}

std::vector<int> to_global(const std::vector<int>& local, const Box& box) {
  std::vector<int> out;
  out.reserve(local.size());
  for (int i : local) out.push_back(box.global(i));
  return out;
}

// The worst tenth of the pixel-by-pixel contrast of `a` against `b` over `pixels`.
double worst_tenth(const Picture& a, const Picture& b, const std::vector<int>& pixels) {
  if (pixels.empty()) return 1.0;
  std::vector<double> r;
  r.reserve(pixels.size());
  for (int i : pixels) r.push_back(engine::contrast_ratio(colour_at(a, i), colour_at(b, i)));
  std::sort(r.begin(), r.end());
  return r[r.size() / 10];
}

// The colour of middle lightness among `pixels` of `p`.
Color middle(const Picture& p, const std::vector<int>& pixels) {
  std::vector<Color> c;
  for (int i : pixels) c.push_back(colour_at(p, i));
  std::sort(c.begin(), c.end(), [](const Color& x, const Color& y) { return engine::relative_luminance(x) < engine::relative_luminance(y); });
  return c.empty() ? Color{} : c[c.size() / 2];
}

// An icon's edge, which sets it off from its surround: the band of its differing pixels
// from two to three pixels in, clear of the soft rim where it blends with the ground (or
// whatever lies inside that rim, for a slim line).
std::vector<int> edge_of(const std::vector<char>& m, const Box& box) {
  const std::vector<int> two = inside(m, box, 2), four = inside(m, box, 4);
  std::vector<char> deep(m.size(), 0);
  for (int i : four) deep[static_cast<std::size_t>(i)] = 1;
  std::vector<int> band;
  for (int i : two)
    if (!deep[static_cast<std::size_t>(i)]) band.push_back(i);
  if (band.size() < 20) band = inside(m, box, 1);
  if (band.size() < 20) {
    band.clear();
    for (std::size_t i = 0; i < m.size(); ++i)
      if (m[i]) band.push_back(static_cast<int>(i));
  }
  return to_global(band, box);
}

// A text's glyphs: its differing pixels in the very colour it is drawn in, laid over the
// ground with its alpha (the soft rim of each glyph blends with the ground, and whatever
// covers the text is not the text).
std::vector<int> drawn_in(const std::vector<char>& m, const Box& box, const Picture& p, const Picture& ground, Color c) {
  std::vector<int> out;
  for (std::size_t i = 0; i < m.size(); ++i) {
    if (!m[i]) continue;
    const int g = box.global(static_cast<int>(i));
    const Color x = colour_at(p, g), q = colour_at(ground, g).lerp(c, c.a);
    if (std::max({std::abs(x.r - q.r), std::abs(x.g - q.g), std::abs(x.b - q.b)}) <= 4.5f / 255.0f) out.push_back(g);
  }
  return out;
}

bool outlined(const engine::Label* l) { return l && l->outline_size() >= 2 && l->outline_color().a > 0; }

struct Meter {
  engine::App& app;
  std::filesystem::path dir;
  std::string screen;
  std::vector<Reading> readings;

  Picture shot() {
    const auto file = dir / "frame.png";
    EXPECT_TRUE(app.screenshot(file));
    Picture p = testing_support::read_png(file);
    EXPECT_EQ(p.w, static_cast<int>(app.design_size().x)) << "measured at the design size";
    EXPECT_EQ(p.h, static_cast<int>(app.design_size().y)) << "measured at the design size";
    return p;
  }

  // Every mark under `tops`, and the focus ring when `ring` is set. Marks whose boxes
  // do not meet are drawn together, each read in its own box.
  void measure(const std::vector<engine::Element*>& tops, bool ring) {
    std::vector<engine::Element*> marks;
    for (engine::Element* t : tops) collect(*t, marks);
    const bool ring_was = app.focus().ring_shown();
    for (engine::Element* m : marks) m->hide();
    app.focus().hide_ring();
    const Picture ground = shot();
    std::vector<std::size_t> left(marks.size());
    for (std::size_t i = 0; i < left.size(); ++i) left[i] = i;
    while (!left.empty()) {
      std::vector<std::size_t> batch, rest;
      std::vector<Box> boxes;
      for (std::size_t i : left) {
        const Box b = box_of(*marks[i], ground);
        if (std::any_of(boxes.begin(), boxes.end(), [&](const Box& o) { return o.meets(b); })) {
          rest.push_back(i);
        } else {
          batch.push_back(i);
          boxes.push_back(b);
        }
      }
      read_batch(marks, batch, boxes, ground, *tops.front());
      left = rest;
    }
    if (ring) {
      app.focus().show(app.focus_scope());
      const Picture with = shot();
      const Box all{0, 0, with.w, with.h, with.w};
      Reading r{"focus ring", kGraphic};
      r.edge = worst_tenth(with, ground, edge_of(differ(with, ground, all), all));
      readings.push_back(r);
    }
    for (engine::Element* m : marks) m->show();
    if (!ring_was) app.focus().hide_ring();
  }

  void read_batch(const std::vector<engine::Element*>& marks, const std::vector<std::size_t>& batch, const std::vector<Box>& boxes,
                  const Picture& ground, const engine::Element& top) {
    for (std::size_t i : batch) marks[i]->show();
    const Picture with = shot();
    // The outlined texts once more with their fill left out: their halos alone.
    std::vector<Color> fills(batch.size());
    for (std::size_t k = 0; k < batch.size(); ++k)
      if (auto* l = dynamic_cast<engine::Label*>(marks[batch[k]]); outlined(l)) {
        fills[k] = l->font_color();
        l->set_font_color(fills[k].with_alpha(0.002f));
      }
    const Picture halo_only = shot();
    for (std::size_t k = 0; k < batch.size(); ++k) {
      engine::Element* m = marks[batch[k]];
      const Box& box = boxes[k];
      auto* label = dynamic_cast<engine::Label*>(m);
      if (outlined(label)) label->set_font_color(fills[k]);
      Reading r;
      r.mark = path_of(*m, top);
      const bool large = label && label->font()->size() * m->global_transform().scale.y >= kLargeTextPx;
      r.needed = !label ? kGraphic : large ? kLargeText : kText;
      const std::vector<char> mask = differ(with, ground, box);
      if (!label) {
        r.edge = worst_tenth(with, ground, edge_of(mask, box));
      } else {
        const Color tint = m->global_modulate() * m->self_modulate();
        const std::vector<int> glyphs = drawn_in(mask, box, with, ground, tint * label->font_color());
        if (outlined(label)) {
          // The halo is the glyphs' edge against the ground; the fill reads against the halo.
          const std::vector<int> halo = drawn_in(differ(halo_only, ground, box), box, halo_only, ground, tint * label->outline_color());
          r.edge = halo.size() < 10 ? 1.0 : worst_tenth(halo_only, ground, halo);
          if (glyphs.size() >= 10 && halo.size() >= 10) r.halo = engine::contrast_ratio(middle(with, glyphs), middle(halo_only, halo));
        } else {
          r.edge = glyphs.size() < 10 ? 1.0 : worst_tenth(with, ground, glyphs);
        }
      }
      readings.push_back(r);
    }
    for (std::size_t i : batch) marks[i]->hide();
  }

  void check() {
    for (const Reading& r : readings) {
      char line[256];
      std::snprintf(line, sizeof line, "%-10s %-58s needs %.1f  edge %5.2f  halo %5.2f", screen.c_str(), r.mark.c_str(), r.needed,
                    r.edge, r.halo);
      std::cout << line << "\n";
      EXPECT_GE(r.ratio(), r.needed) << screen << ": " << r.mark;
    }
  }
};

// In every language the game speaks: the texts differ, and so do the pixels they cover.
struct Legibility : testing_support::GameTest, testing::WithParamInterface<std::string> {
  Legibility() {
    const engine::Translation* language = game::find_language(GetParam());
    if (language) game::translator(app())->choose(*language);
  }
  // Ratings of all three kinds on the red set and a few on the rainbow set; the orange
  // and yellow sets whole, so their set badges show.
  void rate() {
    for (int n = 0; n < 25; ++n) {
      g().stars[1][static_cast<std::size_t>(n)] = n % 4;
      g().stars[2][static_cast<std::size_t>(n)] = 2;
      g().stars[3][static_cast<std::size_t>(n)] = 3;
    }
    g().stars[2][25] = 2;
    g().stars[3][25] = 3;
    g().stars[7][25] = 1;
    for (int n = 0; n < 25; ++n) g().stars[7][static_cast<std::size_t>(n)] = 1 + n % 3;
  }
  Meter meter(std::string screen) { return Meter{app(), t.dir.path, GetParam() + " " + screen, {}}; }
  std::vector<engine::Element*> screen() { return {app().current_scene()}; }
  // The tip, the offer, the toggles' words and a set's card, on the design in use.
  void read_what_is_said_once(const std::string& side);
};

TEST_P(Legibility, MainMenuAndTheBackNotice) {
  open(game::layouts::kMain);
  drive().wait(2.0);  // the balls have popped up
  Meter m = meter("main");
  m.measure(screen(), true);
  drive().back();
  Meter notice = meter("notice");
  notice.measure({game::exit_guard(app())}, false);
  m.check();
  notice.check();
}

TEST_P(Legibility, Languages) {
  open(game::layouts::kLanguages);
  Meter m = meter("languages");
  m.measure(screen(), true);
  m.check();
}

TEST_P(Legibility, ColourSets) {
  rate();
  open(game::layouts::kSetChoice);
  Meter m = meter("colours");
  m.measure(screen(), false);
  m.check();
}

TEST_P(Legibility, LevelChoiceWithPicturesAndBadges) {
  rate();
  for (const char* set : {"red", "pink", "rainbow"}) {
    SCOPED_TRACE(set);
    g().selection = {set, set == std::string("red") ? 1 : set == std::string("pink") ? 7 : 0, 1};
    open(game::layouts::kLevelChoice);
    Meter m = meter(std::string("levels ") + set);
    m.measure(screen(), false);
    m.check();
  }
}

TEST_P(Legibility, GameScreenWithNumbersAPopUpAndTheNameAtTheEnd) {
  game::settings(app())->set_numbers(true);
  g().selection = {"red", 1, 1};
  open(game::layouts::kGame);
  ASSERT_EQ(game::autoplay(drive(), 3).drops, 3);
  drive().wait(1.0);  // their pop-ups are over
  // A score pop-up just after it starts, where it is clearest, on a square still empty
  // (whose pop-up is still to come).
  auto* game_screen = dynamic_cast<game::Game*>(app().current_scene());
  ASSERT_NE(game_screen, nullptr);
  game::Square* empty = nullptr;
  for (game::Cell c : game_screen->board.cells_in_column_order())
    if (game::Square* sq = game_screen->board.at(c); !sq->ball && !empty) empty = sq;
  ASSERT_NE(empty, nullptr);
  empty->show_points();
  drive().frames(1);
  Meter m = meter("game");
  m.measure(screen(), true);
  m.check();
  // The picture's name as it stands near the end of its entrance.
  ASSERT_TRUE(game::autoplay(drive()).completed);
  drive().wait(1.2);
  ASSERT_EQ(app().current_scene()->name(), "Game");
  Meter end = meter("game end");
  end.measure({app().current_scene()->find_child("nombre_fin")}, false);
  end.check();
}

TEST_P(Legibility, ResultsWithEarnedAndEmptyStars) {
  // 80 %: bronze and silver earned, gold's place empty; pink names the level in its
  // family's palest colours.
  g().selection = {"pink", 7, 4};
  g().total_squares = 64;
  g().moves = 80;
  open(game::layouts::kResultsScreen);
  drive().wait(5.0);
  ASSERT_TRUE(t.state()["perder"]["home"].get<bool>());
  Meter m = meter("results");
  m.measure(screen(), true);
  m.check();
}

TEST_P(Legibility, GalleryWithPicturesFoundAndNotYet) {
  rate();
  for (const char* set : {"red", "orange", "rainbow"}) {
    SCOPED_TRACE(set);
    g().selection = {set, game::color_family(set)->set_row, 1};
    open(game::layouts::kGallery);
    Meter m = meter(std::string("gallery ") + set);
    m.measure(screen(), true);
    m.check();
  }
}

TEST_P(Legibility, DailyScreenWithItsResultStreakAndCopyNote) {
  game::Daily& day = *game::daily(app());
  day.fix_date({2027, 1, 5});
  day.finish(day.today() - 1, 30, 24);
  day.finish(day.today(), 42, 38);
  open(game::layouts::kDailyScreen);
  ASSERT_TRUE(drive().tap("copy"));
  ASSERT_FALSE(t.state()["daily_screen"]["note"].is_null());
  Meter m = meter("daily");
  m.measure(screen(), true);
  m.check();
}

// On their side, the screens lay their texts on other parts of the ground.
TEST_P(Legibility, EveryScreenOnItsSide) {
  rate();
  game::Daily& day = *game::daily(app());
  day.fix_date({2027, 1, 5});
  day.finish(day.today(), 42, 38);
  drive().resize(1280, 720);
  ASSERT_TRUE(app().landscape());
  g().selection = {"red", 1, 7};
  g().total_squares = 46;
  g().moves = 57;
  for (const char* layout : {game::layouts::kMain, game::layouts::kSetChoice, game::layouts::kLevelChoice,
                             game::layouts::kDailyScreen, game::layouts::kGallery, game::layouts::kGame,
                             game::layouts::kResultsScreen}) {
    SCOPED_TRACE(layout);
    open(layout);
    drive().wait(5.0);  // the main menu's balls and the results screen's buttons are in
    Meter m = meter(std::string("side ") + app().current_scene()->name());
    m.measure(screen(), false);
    m.check();
  }
  drive().back();
  Meter notice = meter("side notice");
  notice.measure({game::exit_guard(app())}, false);
  notice.check();
  drive().wait(game::kExitGuardSeconds);
  // The finished board's picture and its name over the emptied tray, near the end of its
  // entrance.
  open(game::layouts::kGame);
  ASSERT_TRUE(game::autoplay(drive()).completed);
  drive().wait(1.2);
  ASSERT_EQ(app().current_scene()->name(), "Game");
  Meter end = meter("side game end");
  end.measure({app().current_scene()->find_child("nombre_fin")}, false);
  end.check();
}

// What the game says once or on asking: the power-up's tip, the offer of the numbers, the
// toggles' words (the numbers' and the sound's, either way), and the card of a set finished.
void Legibility::read_what_is_said_once(const std::string& side) {
  g().selection = {"red", 1, 25};
  open(game::layouts::kGame);
  Meter offer = meter(side + "offer");
  offer.measure({app().current_scene()->find_child("numbers_offer")}, false);
  ASSERT_TRUE(drive().tap("no_thanks"));
  Meter tip = meter(side + "tip");
  tip.measure({app().current_scene()->find_child("power_up_tip")}, false);
  std::vector<Meter> words;
  for (const char* toggle : {"numeros", "Mute"})
    for (int turn = 0; turn < 2; ++turn) {
      engine::Element* button = drive().find_visible(toggle);
      ASSERT_NE(button, nullptr) << toggle;
      if (turn == 1) {
        ASSERT_TRUE(drive().tap(toggle));  // the other way: the other words
      }
      drive().move(button->global_rect().center());
      drive().frames(1);
      engine::Element* line = button->find_child("tooltip", false);
      ASSERT_TRUE(line && line->visible()) << toggle;
      words.push_back(meter(side + "words " + toggle));
      words.back().measure({line}, false);
      ASSERT_FALSE(words.back().readings.empty()) << toggle;
    }

  for (int& e : g().stars[3]) e = 2;
  g().stars[3][24] = 0;
  g().selection = {"yellow", 3, 25};
  g().total_squares = 64;
  g().moves = 64;
  open(game::layouts::kResultsScreen);
  drive().wait(5.0);
  ASSERT_FALSE(t.state()["perder"]["set_complete"].is_null());
  Meter card = meter(side + "set complete");
  card.measure({app().current_scene()->get("set_complete/card/panel")}, true);
  offer.check();
  tip.check();
  for (Meter& w : words) w.check();
  card.check();
}

TEST_P(Legibility, TheTipTheOfferTheToggleWordsAndTheFinishedSet) { read_what_is_said_once(""); }

TEST_P(Legibility, TheTipTheOfferTheToggleWordsAndTheFinishedSetOnItsSide) {
  drive().resize(1280, 720);
  ASSERT_TRUE(app().landscape());
  read_what_is_said_once("side ");
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, Legibility, testing::ValuesIn(testing_support::language_codes()),
                         testing_support::language_test_name);

}  // namespace
