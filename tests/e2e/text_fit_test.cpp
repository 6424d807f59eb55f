// Every text of every screen in every language stays inside its box and legible, measured
// with the game's font as the SDL platform draws it: its width at the size it is shown at
// no wider than its box, that size no taller than the box and no smaller than a phone
// reads. The menus are measured at each of the suite's window sizes (upright and on their
// side), the daily screen too, every picture's name and every colour set's results title
// once a language, on each design.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/translation.hpp"
#include "engine/widgets/label.hpp"
#include "game/daily/daily.hpp"
#include "game/language/language.hpp"
#include "game/colors/colormap.hpp"
#include "game/levels/catalogue.hpp"
#include "game/menus/exit_guard.hpp"
#include "game/state/global.hpp"
#include "game/ui/paths.hpp"
#include "support/game_run.hpp"
#include "support/harness.hpp"
#include "support/languages.hpp"

namespace {

using testing_support::GameRun;

// 12 points on a phone 360 points wide.
constexpr int kSmallestPx = 24;

struct Size {
  int w, h;
};
constexpr Size kSizes[] = {{360, 640}, {720, 1280}, {1080, 2400}, {390, 844}, {844, 390}, {1280, 720}, {1366, 768}, {1920, 1080}};

std::string path_of(const engine::Element& e) {
  std::string p = e.name();
  for (const engine::Element* a = e.parent(); a && a->parent(); a = a->parent()) p = a->name() + "/" + p;
  return p;
}

// Every shown label under `top` that does not fit, as "where: why" lines.
std::vector<std::string> misfits(const engine::Element& top) {
  std::vector<std::string> out;
  std::function<void(const engine::Element&)> walk = [&](const engine::Element& e) {
    if (!e.visible()) return;
    if (auto* l = dynamic_cast<const engine::Label*>(&e); l && !l->text().empty() && l->font()) {
      const float width = l->font()->text_width(l->text());
      const int px = l->font()->size();
      const std::string where = path_of(e) + " \"" + l->text() + "\" at " + std::to_string(px) + " px: ";
      if (width > l->size().x + 0.5f)
        out.push_back(where + std::to_string(width) + " px wide in a box of " + std::to_string(l->size().x));
      if (static_cast<float>(px) > l->size().y + 0.5f) out.push_back(where + "taller than its box of " + std::to_string(l->size().y));
      if (px < kSmallestPx) out.push_back(where + "smaller than " + std::to_string(kSmallestPx) + " px");
    }
    for (auto& c : e.children()) walk(*c);
  };
  walk(top);
  return out;
}

void expect_fits(GameRun& r, const std::string& what) {
  ASSERT_NE(r.app.current_scene(), nullptr) << what;
  for (const std::string& m : misfits(*r.app.current_scene())) ADD_FAILURE() << what << ": " << m;
}

void expect_notice_fits(GameRun& r, engine::BackFrom from, const std::string& what) {
  r.d.back(from);
  game::ExitGuard* guard = game::exit_guard(r.app);
  ASSERT_NE(guard, nullptr);
  ASSERT_TRUE(guard->notice_shown()) << what;
  for (const std::string& m : misfits(*guard)) ADD_FAILURE() << what << ": " << m;
  r.d.wait(game::kExitGuardSeconds + 0.2);  // over, so the next request is a first one
}

class EveryLanguage : public testing::TestWithParam<std::string> {
 protected:
  game::StartOptions start() const {
    game::StartOptions s;
    s.language = GetParam();
    s.date = engine::Date{2027, 1, 5};
    return s;
  }
};

TEST_P(EveryLanguage, TheMenusTextsFitAtEveryWindowSize) {
  for (const Size& size : kSizes) {
    const std::string at = GetParam() + " at " + std::to_string(size.w) + "x" + std::to_string(size.h);
    testing_support::TempDir dir;
    GameRun r(dir.path, size.w, size.h, start());
    ASSERT_EQ(r.state()["language"]["code"], GetParam());
    r.d.wait(1);
    expect_fits(r, at + ", main menu");
    for (engine::BackFrom from : {engine::BackFrom::back_key, engine::BackFrom::escape, engine::BackFrom::close_button})
      expect_notice_fits(r, from, at + ", notice on the main menu");
    r.tap("language");
    expect_fits(r, at + ", languages");
    r.tap("volver");
    r.tap("jugar");
    expect_fits(r, at + ", colour sets");
    for (engine::BackFrom from : {engine::BackFrom::back_key, engine::BackFrom::escape, engine::BackFrom::close_button})
      expect_notice_fits(r, from, at + ", notice on the colour sets");
    for (std::string_view key : game::kFamilies) {
      game::Global* g = game::global(r.app);
      g->selection.family = std::string(key);
      ASSERT_TRUE(r.app.change_scene(game::layouts::kLevelChoice));
      r.d.frames(1);
      expect_fits(r, at + ", levels of " + std::string(key));
      // The results' title names the set, and level 25 has the widest number.
      g->selection.level_number = 25;
      g->total_squares = 64;
      g->moves = 64;
      ASSERT_TRUE(r.app.change_scene(game::layouts::kResultsScreen));
      r.d.frames(1);
      expect_fits(r, at + ", results of " + std::string(key) + " 25");
    }
    // The daily screen before its board is played, and after, with a streak, its copy and
    // the copy's note.
    ASSERT_TRUE(r.app.change_scene(game::layouts::kDailyScreen));
    r.d.frames(1);
    expect_fits(r, at + ", daily screen");
    expect_notice_fits(r, engine::BackFrom::back_key, at + ", notice on the daily screen");
    game::Daily* day = game::daily(r.app);
    day->finish(day->today() - 1, 30, 24);
    day->finish(day->today(), 42, 38);
    ASSERT_TRUE(r.app.change_scene(game::layouts::kMain));
    r.d.frames(1);
    expect_fits(r, at + ", main menu with a streak");
    r.tap("daily");
    r.tap("copy");
    expect_fits(r, at + ", daily screen with its result");
    // The game screen's captions and counters (its picture's name: the next test).
    game::global(r.app)->selection = {"red", 1, 7};
    ASSERT_TRUE(r.app.change_scene(game::layouts::kGame));
    r.d.frames(1);
    expect_fits(r, at + ", game screen");
    expect_notice_fits(r, engine::BackFrom::close_button, at + ", notice on the game screen");
    if (HasFailure()) return;  // one size's list of misfits is enough to read
  }
}

// Every star earned: the main menu's total and each tile's "all gold" at their widest.
void rate_all_gold(game::Global& g) {
  g.ratings();
  for (auto& row : g.stars) row.fill(3);
}

// What the toggles say under a resting mouse, either way round (the second press turns
// the toggle back).
void expect_toggle_words_fit(GameRun& r, const std::string& at) {
  for (const char* toggle : {"Mute", "numeros"})
    for (int turn = 0; turn < 2; ++turn) {
      engine::Element* button = r.d.find_visible(toggle);
      ASSERT_NE(button, nullptr) << at << ": " << toggle;
      if (turn == 1) r.tap(toggle);
      r.d.move(button->global_rect().center());
      r.d.frames(1);
      const engine::Element* words = button->find_child("tooltip", false);
      ASSERT_TRUE(words && words->visible()) << at << ": " << toggle;
      const engine::Rect w = words->global_rect();
      const engine::Vec2 window = r.app.logical_size();
      EXPECT_TRUE(w.pos.x >= 0 && w.pos.x + w.size.x <= window.x) << at << ": the words of " << toggle << " leave the window";
      for (const std::string& m : misfits(*words)) ADD_FAILURE() << at << ", " << toggle << ": " << m;
      if (turn == 1) r.tap(toggle);
    }
  r.d.move({-50, -50});  // off the window's buttons
}

// The main menu's total and the toggles' words, the tiles all gold, the gallery, the game
// screen's offer, tip and toggles, at every window size.
TEST_P(EveryLanguage, TheRewardsWordsFitAtEveryWindowSize) {
  for (const Size& size : kSizes) {
    const std::string at = GetParam() + " at " + std::to_string(size.w) + "x" + std::to_string(size.h);
    testing_support::TempDir dir;
    GameRun r(dir.path, size.w, size.h, start());
    rate_all_gold(*game::global(r.app));
    ASSERT_TRUE(r.app.change_scene(game::layouts::kMain));
    r.d.wait(1);
    ASSERT_EQ(r.state()["main"]["stars_total"]["stars"], 600);
    expect_fits(r, at + ", main menu all gold");
    expect_toggle_words_fit(r, at + ", main menu");
    r.tap("jugar");
    ASSERT_TRUE(r.state()["sets"]["rainbow"]["all_gold"].get<bool>());
    expect_fits(r, at + ", colour sets all gold");
    ASSERT_TRUE(r.app.change_scene(game::layouts::kGallery));
    r.d.frames(1);
    expect_fits(r, at + ", gallery");

    // A board of close colours: the offer first, then, once it is answered, the tip.
    game::global(r.app)->selection = {"red", 1, 25};
    ASSERT_TRUE(r.app.change_scene(game::layouts::kGame));
    r.d.frames(1);
    ASSERT_TRUE(r.state()["game"]["numbers_offer"]["shown"].get<bool>()) << at;
    expect_fits(r, at + ", the offer of the numbers");
    r.tap("no_thanks");
    ASSERT_TRUE(r.state()["game"]["power_up_tip"].get<bool>()) << at;
    expect_fits(r, at + ", the power-up's tip");
    expect_toggle_words_fit(r, at + ", game screen");
    if (HasFailure()) return;
  }
}

// Every page of the gallery with every picture found (each name on its card), and with
// none found yet; the results' line for each next star and for every star earned; the card
// of each set finished. Upright and on its side.
TEST_P(EveryLanguage, TheGalleryTheNextStarAndTheFinishedSetsFit) {
  for (const Size& size : {Size{720, 1280}, Size{1280, 720}}) {
  const std::string at = GetParam() + " at " + std::to_string(size.w) + "x" + std::to_string(size.h);
  testing_support::TempDir dir;
  GameRun r(dir.path, size.w, size.h, start());
  game::Global* g = game::global(r.app);
  for (bool found : {false, true}) {
    if (found) rate_all_gold(*g);
    ASSERT_TRUE(r.app.change_scene(game::layouts::kGallery));
    r.d.frames(1);
    for (int page = 1; page <= 24; ++page) {
      ASSERT_EQ(r.state()["gallery"]["page"], page);
      expect_fits(r, at + ", gallery page " + std::to_string(page) + (found ? ", every picture found" : ""));
      r.tap("next_page");
    }
  }

  // 64 squares: 200 moves to bronze, 100 to silver, 80 to gold, 64 every star (no set
  // finished yet).
  for (auto& row : g->stars) row.fill(0);
  for (int moves : {200, 100, 80, 64}) {
    g->selection = {"red", 1, 25};
    g->total_squares = 64;
    g->moves = moves;
    ASSERT_TRUE(r.app.change_scene(game::layouts::kResultsScreen));
    r.d.frames(1);
    r.tap("Perder");  // the rating at once
    r.d.wait(1);
    ASSERT_FALSE(r.state()["perder"]["next_star"].is_null()) << moves;
    expect_fits(r, at + ", results after " + std::to_string(moves) + " moves");
  }
  for (std::string_view key : game::kFamilies) {
    for (auto& row : g->stars) row.fill(0);
    g->stars[static_cast<std::size_t>(game::color_family(key)->set_row)].fill(1);
    g->selection = {std::string(key), game::color_family(key)->set_row, 25};
    g->total_squares = 64;
    g->moves = 64;
    ASSERT_TRUE(r.app.change_scene(game::layouts::kResultsScreen));
    r.d.wait(5);
    ASSERT_FALSE(r.state()["perder"]["set_complete"].is_null()) << key;
    expect_fits(r, at + ", " + std::string(key) + " set complete");
  }
  }
}

TEST_P(EveryLanguage, EveryPicturesNameFitsTheEndOfItsLevel) {
  for (const Size& size : {Size{720, 1280}, Size{1280, 720}}) {
  testing_support::TempDir dir;
  GameRun r(dir.path, size.w, size.h, start());
  game::Global* g = game::global(r.app);
  for (std::string_view key : game::kFamilies)
    for (int n = 1; n <= 25; ++n) {
      g->selection = {std::string(key), 0, n};
      ASSERT_TRUE(r.app.change_scene(game::layouts::kGame));
      r.d.frames(1);
      // The name as it stands once its entrance is over.
      engine::Element* name = r.app.current_scene()->find_child("nombre_fin");
      ASSERT_NE(name, nullptr);
      name->show();
      name->set_scale({1, 1});
      for (const std::string& m : misfits(*name))
        ADD_FAILURE() << GetParam() << " at " << size.w << "x" << size.h << ", " << key << " " << n << ": " << m;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Texts, EveryLanguage, testing::ValuesIn(testing_support::language_codes()),
                         testing_support::language_test_name);

}  // namespace
