// The gallery: its pages set by set, a picture earned as its finished board with its name
// and one not earned as its outline only, the page it opens on, the ways its pages turn
// (tap, keys, swipe), and what the state lists.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/widgets/label.hpp"
#include "game/colors/colormap.hpp"
#include "game/levels/catalogue.hpp"
#include "game/menus/gallery.hpp"
#include "game/menus/level_choice.hpp"
#include "game/state/global.hpp"
#include "game/ui/paths.hpp"
#include "support/game_test.hpp"

using engine::InputEvent;
using engine::Key;
using engine::Vec2;
using game::Gallery;
using nlohmann::json;

namespace {

struct GalleryScreen : testing_support::GameTest {
  Gallery* open_gallery() {
    open(game::layouts::kGallery);
    return dynamic_cast<Gallery*>(app().current_scene());
  }
  json gallery() { return t.state()["gallery"]; }
  engine::Element* card(int level) { return drive().find_visible("card" + std::to_string(level)); }
  game::PictureView* view(int level) { return card(level) ? card(level)->find_as<game::PictureView>("picture") : nullptr; }
  std::string text(int level) { return card(level) ? card(level)->find_as<engine::Label>("texto")->text() : "(none)"; }
};

}  // namespace

TEST(GalleryPages, NinePicturesAPageSetBySetAndTheLastLeadsRoundToTheFirst) {
  struct Case {
    int page;
    const char* set;
    int first, last;
  };
  for (Case c : {Case{0, "rainbow", 1, 9}, Case{1, "rainbow", 10, 18}, Case{2, "rainbow", 19, 25}, Case{3, "red", 1, 9},
                 Case{17, "blue", 19, 25}, Case{18, "purple", 1, 9}, Case{23, "pink", 19, 25}}) {
    SCOPED_TRACE(c.page);
    EXPECT_EQ(Gallery::set_of_page(c.page), c.set);
    EXPECT_EQ(Gallery::first_level_of_page(c.page), c.first);
    EXPECT_EQ(Gallery::last_level_of_page(c.page), c.last);
  }
  EXPECT_EQ(game::kGalleryPages, 24);
}

TEST_F(GalleryScreen, APictureEarnedShowsWholeWithItsNameOneNotEarnedAsItsOutline) {
  g().stars[1][0] = 3;  // red 1 gold, red 2 bronze, red 3 not rated
  g().stars[1][1] = 1;
  g().selection = {"red", 1, 0};
  open_gallery();
  EXPECT_EQ(gallery()["set"], "red") << "it opens on the set chosen last";
  EXPECT_EQ(gallery()["page"], 4);
  for (int level : {1, 2}) {
    SCOPED_TRACE(level);
    ASSERT_NE(view(level), nullptr);
    EXPECT_FALSE(view(level)->silhouette);
    EXPECT_EQ(view(level)->cells, game::finished_colors(app(), "red", level));
    EXPECT_EQ(text(level), game::find_level("red", level)->name);
  }
  game::PictureView* unearned = view(3);
  ASSERT_NE(unearned, nullptr);
  EXPECT_TRUE(unearned->silhouette);
  EXPECT_EQ(text(3), "red 3") << "where it is played, not its name";

  // The outline: slim lines on the shape's edges alone, in the quiet tint; no colour of
  // the picture gives it away.
  engine::DrawList list;
  engine::DrawCmd base;
  base.rect = unearned->global_rect();
  unearned->draw(list, base);
  ASSERT_FALSE(list.cmds.empty());
  const float cell = unearned->size().x / 8;
  for (const engine::DrawCmd& d : list.cmds) {
    EXPECT_EQ(d.kind, engine::DrawCmd::Kind::rect);
    EXPECT_EQ(d.color, unearned->self_modulate());
    EXPECT_FLOAT_EQ(std::min(d.rect.size.x, d.rect.size.y), unearned->line);
    EXPECT_LE(std::max(d.rect.size.x, d.rect.size.y), cell + 2 * unearned->line + 1e-3f) << "a cell's side, joined to the next";
  }
  // The earned one in its own colours, one flat cell a square.
  engine::DrawList whole;
  base.rect = view(1)->global_rect();
  view(1)->draw(whole, base);
  int squares = 0;
  for (const auto& c : view(1)->cells) squares += c.has_value();
  EXPECT_EQ(static_cast<int>(whole.cmds.size()), squares);

  const json shown = gallery()["shown"];
  ASSERT_EQ(shown.size(), 9u);
  const std::string name = game::find_level("red", 1)->name;
  EXPECT_EQ(shown[0], json({{"set", "red"}, {"level", 1}, {"earned", true}, {"text", name}, {"shown", name}}));
  EXPECT_EQ(shown[2]["earned"], false);
  EXPECT_EQ(gallery()["found"], "2 of 200 pictures found");
}

TEST_F(GalleryScreen, TheLastPageOfASetShowsItsLastSevenPictures) {
  g().selection = {"green", 4, 0};
  Gallery* gal = open_gallery();
  gal->show_page(gal->page + 2);
  EXPECT_EQ(gallery()["shown"].size(), 7u);
  EXPECT_NE(card(25), nullptr);
  EXPECT_EQ(gallery()["shown"][6]["level"], 25);
}

TEST_F(GalleryScreen, PagesTurnByTapKeysAndASwipeAcrossThePage) {
  open_gallery();
  EXPECT_EQ(gallery()["page"], 1);
  ASSERT_TRUE(drive().tap("next_page"));
  EXPECT_EQ(gallery()["page"], 2);
  ASSERT_TRUE(drive().tap("previous_page"));
  ASSERT_TRUE(drive().tap("previous_page"));
  EXPECT_EQ(gallery()["page"], 24) << "round to the last";
  EXPECT_EQ(gallery()["set"], "pink");

  // By the keys alone: Tab to the next page's button, Enter.
  for (int i = 0; i < 10 && !(t.state()["focus"].is_object() && t.state()["focus"]["name"] == "next_page"); ++i)
    drive().key(InputEvent::of_key(Key::tab));
  ASSERT_EQ(t.state()["focus"]["name"], "next_page");
  drive().key(InputEvent::of_key(Key::enter));
  EXPECT_EQ(gallery()["page"], 1);
  drive().key(InputEvent::of_key(Key::space));
  EXPECT_EQ(gallery()["page"], 2);

  // A swipe: to the left the next page, to the right the one before; a short or a
  // mostly upright drag turns nothing.
  struct Swipe {
    Vec2 from, to;
    int page;
  };
  for (Swipe s : {Swipe{{600, 600}, {300, 620}, 3}, Swipe{{200, 700}, {520, 690}, 2}, Swipe{{300, 600}, {380, 600}, 2},
                  Swipe{{300, 400}, {440, 900}, 2}}) {
    drive().drag(s.from, s.to, 0.2);
    EXPECT_EQ(gallery()["page"], s.page) << s.from.x << "," << s.from.y << " to " << s.to.x << "," << s.to.y;
  }
  ASSERT_TRUE(drive().tap("volver"));
  EXPECT_EQ(app().current_scene()->name(), "Main");
}
