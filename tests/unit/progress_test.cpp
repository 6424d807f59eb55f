// Progress the player can see: what the stars table adds up to (a set's stars of the most
// it can give, a set all gold or finished, the level to play next), as the colour-set
// tiles, the main menu and the level choice show it and the state tells it; and a set
// finished on the results screen, celebrated once for good.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/widgets/label.hpp"
#include "game/colors/colormap.hpp"
#include "game/flow/results_screen.hpp"
#include "game/menus/main_menu.hpp"
#include "game/menus/set_choice.hpp"
#include "game/state/global.hpp"
#include "game/state/settings.hpp"
#include "game/state/tally.hpp"
#include "game/ui/paths.hpp"
#include "support/game_test.hpp"

using game::StarsTable;

namespace {

// A row of the table from a pattern of 25 ratings ('0' to '3'), its set rating as the game keeps it.
void put_row(StarsTable& t, int row, const std::string& ratings) {
  int lowest = 3;
  for (int n = 0; n < game::kLevelsPerSet; ++n) {
    t[static_cast<std::size_t>(row)][static_cast<std::size_t>(n)] = ratings[static_cast<std::size_t>(n)] - '0';
    lowest = std::min(lowest, ratings[static_cast<std::size_t>(n)] - '0');
  }
  t[static_cast<std::size_t>(row)][game::kSetRatingEntry] = lowest;
}

const std::string kNone(25, '0'), kAllGold(25, '3'), kAllBronze(25, '1');

}  // namespace

TEST(Tally, ASetsStarsAllGoldFinishedAndTheLevelToPlayNext) {
  struct Case {
    const char* what;
    std::string ratings;
    int stars;
    bool gold, finished;
    std::optional<int> next;
  };
  const Case cases[] = {
      {"nothing played", kNone, 0, false, false, 1},
      {"the first three", "3210000000000000000000000", 6, false, false, 4},
      {"a gap", "3303000000000000000000000", 9, false, false, 3},
      {"one left, the last", "3333333333333333333333330", 72, false, false, 25},
      {"all bronze", kAllBronze, 25, false, true, 1},
      {"all rated, one silver", "3333333333332333333333333", 74, false, true, 13},
      {"all gold", kAllGold, 75, true, true, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StarsTable t{};
    put_row(t, 5, c.ratings);
    EXPECT_EQ(game::stars_of_set(t, 5), c.stars);
    EXPECT_EQ(game::all_gold(t, 5), c.gold);
    EXPECT_EQ(game::set_finished(t, 5), c.finished);
    EXPECT_EQ(game::next_level(t, 5), c.next);
    EXPECT_EQ(game::stars_total(t), c.stars) << "the set rating is not counted again";
  }
  StarsTable t{};
  put_row(t, 0, kAllGold);
  put_row(t, 7, kAllBronze);
  EXPECT_EQ(game::stars_total(t), 100);
  EXPECT_EQ(game::kMostStars, 600);
  for (int row : {-1, 8}) {
    EXPECT_EQ(game::stars_of_set(t, row), 0);
    EXPECT_FALSE(game::set_finished(t, row));
    EXPECT_EQ(game::next_level(t, row), std::nullopt);
  }
}

struct Progress : testing_support::GameTest {
  engine::Label* label(const std::string& path) { return app().current_scene()->get_as<engine::Label>(path); }
  std::string tally_of(const char* family) {
    auto* b = app().current_scene()->find_as<game::SetButton>(family);
    auto* l = b ? b->get_as<engine::Label>("tally/texto") : nullptr;
    return l ? l->text() : "(none)";
  }
  bool framed(const char* family) {
    auto* b = app().current_scene()->find_as<game::SetButton>(family);
    engine::Element* f = b ? b->find_child("all_gold", false) : nullptr;
    return f && f->visible();
  }
};

TEST_F(Progress, EachSetTileShowsItsStarsAndASetAllGoldIsFramedAndSaysSo) {
  put_row(g().stars, 0, "2222222000000000000000000");
  put_row(g().stars, 4, kAllGold);
  put_row(g().stars, 7, "3333333333333333333333332");
  open(game::layouts::kSetChoice);
  EXPECT_EQ(tally_of("rainbow"), "14/75");
  EXPECT_EQ(tally_of("red"), "0/75");
  EXPECT_EQ(tally_of("green"), "all gold: 75/75");
  EXPECT_EQ(tally_of("pink"), "74/75");
  EXPECT_TRUE(framed("green"));
  EXPECT_FALSE(framed("pink")) << "one silver is not all gold";
  EXPECT_FALSE(framed("red"));
  const nlohmann::json sets = t.state()["sets"];
  EXPECT_EQ(sets["rainbow"], nlohmann::json({{"stars", 14}, {"most", 75}, {"all_gold", false}, {"finished", false}}));
  EXPECT_EQ(sets["green"]["all_gold"], true);
  EXPECT_EQ(sets["pink"]["finished"], true);
  EXPECT_EQ(sets.size(), 8u);
  // The count and its star stand in the middle of the tile's foot, inside it.
  auto* pink = app().current_scene()->find_as<game::SetButton>("pink");
  engine::Element* tally = pink->find_child("tally", false);
  auto* count = tally->find_as<engine::Label>("texto");
  const float right = count->global_rect().pos.x + count->font()->text_width(count->text());
  const float left = tally->find_child("estrella", false)->global_rect().pos.x;
  EXPECT_NEAR((left + right) / 2, pink->global_rect().center().x, 4);
  EXPECT_GT(left, pink->global_rect().pos.x);
}

// The total waits for the ratings to be at hand: the progress file is not read for it
// before the first frame, and it shows within a few frames.
TEST_F(Progress, TheMainMenuShowsEveryStarOfTheMostThereAre) {
  put_row(g().stars, 1, "3210000000000000000000000");
  put_row(g().stars, 6, kAllBronze);
  ASSERT_EQ(app().frame(), 0u);
  ASSERT_TRUE(app().change_scene(game::layouts::kMain));
  drive().frames(1);
  EXPECT_FALSE(g().loaded()) << "not read before the window's first frame";
  drive().frames(static_cast<int>(game::kTotalPatienceFrames));
  auto* count = label("contenido/stars_total/texto");
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count->text(), "31/600");
  EXPECT_EQ(t.state()["main"]["stars_total"], nlohmann::json({{"stars", 31}, {"most", 600}}));
}

TEST_F(Progress, TheLevelChoiceMarksTheLevelToPlayNextAndNothingOnceAllIsGold) {
  struct Case {
    const char* family;
    int row;
    std::string ratings;
    nlohmann::json next;
  };
  const Case cases[] = {{"blue", 5, kNone, 1},
                        {"blue", 5, "3333300000000000000000000", 6},
                        {"blue", 5, "3323333333333333333333333", 3},
                        {"blue", 5, kAllGold, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ratings);
    put_row(g().stars, c.row, c.ratings);
    g().selection = {c.family, c.row, 1};
    open(game::layouts::kLevelChoice);
    EXPECT_EQ(t.state()["next"], c.next);
    int marked = 0;
    for (int n = 1; n <= 25; ++n) {
      engine::Element* b = drive().find_visible(std::to_string(n));
      ASSERT_NE(b, nullptr);
      engine::Element* mark = b->find_child("next_level", false);
      ASSERT_NE(mark, nullptr);
      if (mark->visible()) {
        ++marked;
        EXPECT_EQ(nlohmann::json(n), c.next);
        EXPECT_NE(mark->find_child("icon", false), nullptr) << "a shape says it, not a colour alone";
      }
    }
    EXPECT_EQ(marked, c.next.is_null() ? 0 : 1);
  }
}

// The results screen of a level that leaves every level of its set rated: its card once,
// the keyboard on its button, and never again, also in a new run on the same folder.
TEST_F(Progress, AFinishedSetIsCelebratedOnceAndTheCardGivesWayToTheButtons) {
  put_row(g().stars, 2, "2222222222222222222222220");
  g().selection = {"orange", 2, 25};
  g().total_squares = 64;
  g().moves = 90;
  open(game::layouts::kResultsScreen);
  drive().key(engine::InputEvent::of_key(engine::Key::space));  // hurried by a key
  nlohmann::json s = t.state();
  EXPECT_EQ(s["perder"]["set_complete"], "orange set complete!");
  EXPECT_EQ(s["settings"]["sets_celebrated"], nlohmann::json::array({"orange"}));
  EXPECT_EQ(s["focus"]["name"], "hooray");
  EXPECT_TRUE(s["focus"]["ring"].get<bool>());
  // Tab stays on the card's button; a tap on the card closes it.
  drive().key(engine::InputEvent::of_key(engine::Key::tab));
  EXPECT_EQ(t.state()["focus"]["name"], "hooray");
  drive().tap("shade");
  s = t.state();
  EXPECT_TRUE(s["perder"]["set_complete"].is_null());
  EXPECT_EQ(s["focus"]["name"], "siguiente");
  EXPECT_EQ(app().current_scene()->name(), "Perder") << "the tap that closed it did nothing else";

  // Played again: the set is finished, and it was celebrated.
  open(game::layouts::kResultsScreen);
  drive().wait(5);
  EXPECT_TRUE(t.state()["perder"]["home"].get<bool>());
  EXPECT_TRUE(t.state()["perder"]["set_complete"].is_null());
  EXPECT_EQ(game::Settings(app().data_dir() / game::kSettingsFile).values().sets_celebrated,
            (std::set<std::string, std::less<>>{"orange"}))
      << "kept for the next run";
}

TEST_F(Progress, AResultThatLeavesTheSetUnfinishedCelebratesNothing) {
  put_row(g().stars, 3, "1111111111111111111111100");
  g().selection = {"yellow", 3, 24};
  g().total_squares = 40;
  g().moves = 40;
  open(game::layouts::kResultsScreen);
  drive().wait(5);
  EXPECT_TRUE(t.state()["perder"]["home"].get<bool>());
  EXPECT_TRUE(t.state()["perder"]["set_complete"].is_null());
  EXPECT_TRUE(t.state()["settings"]["sets_celebrated"].empty());
  // No stars at all: nothing to finish either.
  put_row(g().stars, 3, "1111111111111111111111110");
  g().selection = {"yellow", 3, 25};
  g().total_squares = 40;
  g().moves = 90;
  open(game::layouts::kResultsScreen);
  drive().wait(5);
  EXPECT_TRUE(t.state()["perder"]["set_complete"].is_null());
}
