// The ad service against a recording plugin: what start-up sends, which units each mode
// uses, that later screens only ask to show, that switching ads off means no call at all,
// and the stand-in plugin's placeholder banner and interstitial.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app.hpp"
#include "game/ads/ads.hpp"
#include "game/ads/demo_ads.hpp"
#include "game/app/commands.hpp"
#include "game/assets.hpp"
#include "game/colors/colormap.hpp"
#include "game/layouts/registry.hpp"
#include "game/state/global.hpp"
#include "support/harness.hpp"

using namespace engine;
using game::AdSettings;
using game::Ads;
using testing_support::TestApp;

namespace {

using Log = std::vector<std::string>;

struct AdRecorder : game::AdMobPlugin {
  void init(bool is_real, int id, bool child, const std::string& rating) override {
    log.push_back("init real=" + std::to_string(is_real) + " child=" + std::to_string(child) + " rating=" + rating);
    init_id = id;
  }
  void load_banner(const std::string& unit, bool top) override {
    log.push_back("loadBanner " + unit + " top=" + std::to_string(top));
  }
  void load_interstitial(const std::string& unit) override { log.push_back("loadInterstitial " + unit); }
  void show_interstitial() override { log.push_back("showInterstitial"); }
  void resize() override { log.push_back("resize"); }
  Log log;
  int init_id = -1;
};

// Settings with unit ids of their own, so a test can tell every unit apart.
AdSettings distinct_units() {
  AdSettings s;
  s.banner_unit_real = "ca-app-pub-1111111111111111/1000000001";
  s.interstitial_unit_real = "ca-app-pub-1111111111111111/1000000002";
  s.banner_unit_test = "ca-app-pub-2222222222222222/2000000001";
  s.interstitial_unit_test = "ca-app-pub-2222222222222222/2000000002";
  return s;
}

// The game's pieces put together by hand, with the plugin registered before the ad
// service is created, as a platform would have it at start-up.
struct AdsApp {
  explicit AdsApp(AdSettings settings, bool with_recorder = true, bool demo = false) {
    App& a = *t.app;
    game::ensure_assets();
    game::layouts::register_all(a);
    a.add_global(std::make_unique<game::Global>(a.data_dir() / "velmo_pilvex.save", game::default_save_pass()));
    a.add_global(std::make_unique<game::RandomColor>());
    if (with_recorder) {
      auto rec = std::make_unique<AdRecorder>();
      plugin = rec.get();
      a.plugins().add("AdMob", std::move(rec));
    }
    ads = game::make_ads(a, demo, std::move(settings));
    game::add_describers(t.drive->describers());
  }

  // One whole results screen of a 64-square level, to its buttons.
  void results_screen(int moves) {
    game::Global& g = *game::global(*t.app);
    g.selection = {"red", 1, 2};
    g.total_squares = 64;
    g.moves = moves;
    t.app->change_scene("scenes/ventanas/Perder");
    t.drive->frames(1);
    for (int i = 0; i < 600 && !t.drive->find_visible("reintentar"); ++i) t.drive->frames(1);
    ASSERT_NE(t.drive->find_visible("reintentar"), nullptr);
  }

  TestApp t{false};
  AdRecorder* plugin = nullptr;
  Ads* ads = nullptr;
};

}  // namespace

TEST(AdService, BuildSettingsDefaultToRealBottomBannerAndPublishedTestUnits) {
  AdSettings s = AdSettings::from_build();
  EXPECT_FALSE(s.no_ads);
  EXPECT_TRUE(s.is_real);
  EXPECT_FALSE(s.banner_on_top);
  EXPECT_FALSE(s.child_directed);
  EXPECT_EQ(s.max_content_rating, "G");
  EXPECT_EQ(s.banner_unit_test, "ca-app-pub-3940256099942544/6300978111");
  EXPECT_EQ(s.interstitial_unit_test, "ca-app-pub-3940256099942544/1033173712");
  // Production units are set per build; whatever they are, they are not the test units.
  EXPECT_EQ(s.banner_unit_real.rfind("ca-app-pub-", 0), 0u);
  EXPECT_EQ(s.interstitial_unit_real.rfind("ca-app-pub-", 0), 0u);
  EXPECT_NE(s.banner_unit_real, s.banner_unit_test);
  EXPECT_NE(s.interstitial_unit_real, s.interstitial_unit_test);
}

TEST(AdService, StartUpInitialisesThenLoadsBannerAndInterstitialOfItsMode) {
  struct Row {
    const char* what;
    bool is_real, is_top, child;
    const char* rating;
    Log expected;
  };
  const Row rows[] = {
      {"production", true, false, false, "G",
       {"init real=1 child=0 rating=G", "loadBanner ca-app-pub-1111111111111111/1000000001 top=0",
        "loadInterstitial ca-app-pub-1111111111111111/1000000002"}},
      {"test mode, top banner, child-directed", false, true, true, "PG",
       {"init real=0 child=1 rating=PG", "loadBanner ca-app-pub-2222222222222222/2000000001 top=1",
        "loadInterstitial ca-app-pub-2222222222222222/2000000002"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    AdSettings s = distinct_units();
    s.is_real = row.is_real;
    s.banner_on_top = row.is_top;
    s.child_directed = row.child;
    s.max_content_rating = row.rating;
    AdsApp a(s);
    EXPECT_EQ(a.plugin->log, row.expected);
    EXPECT_EQ(a.ads->admob, a.plugin);
    EXPECT_EQ(a.plugin->init_id, a.ads->instance_id());
    EXPECT_EQ(game::ads(*a.t.app), a.ads);
  }
}

TEST(AdService, LaterScreensOnlyAskToShowAndResizesArePassedOn) {
  AdsApp a(distinct_units());
  ASSERT_EQ(a.plugin->log.size(), 3u);
  a.results_screen(64);
  a.t.drive->resize(800, 1280);
  a.results_screen(90);
  Log later(a.plugin->log.begin() + 3, a.plugin->log.end());
  EXPECT_EQ(later, (Log{"showInterstitial", "resize", "showInterstitial"}));

  nlohmann::json j = a.t.state().at("ads");
  EXPECT_EQ(j.at("plugin"), true);
  EXPECT_EQ(j.at("calls"), (nlohmann::json{{"init", 1}, {"loadBanner", 1}, {"loadInterstitial", 1},
                                           {"showInterstitial", 2}, {"resize", 1}}));
}

// The plugin places its banner in device pixels: a window twice as large in the same
// shape (the same logical size) is a resize to it all the same; the same size again is not.
TEST(AdService, EveryChangeOfTheWindowsPixelSizeReachesThePlugin) {
  AdsApp a(distinct_units());
  const std::size_t start = a.plugin->log.size();
  a.t.drive->resize(1440, 2560);
  a.t.drive->resize(1440, 2560);
  a.t.drive->resize(360, 640);
  a.t.drive->resize(800, 1280);
  EXPECT_EQ(Log(a.plugin->log.begin() + static_cast<std::ptrdiff_t>(start), a.plugin->log.end()), (Log{"resize", "resize", "resize"}));
}

TEST(AdService, AdsOffMakesNoPluginCallInAWholeRun) {
  AdSettings s = distinct_units();
  s.no_ads = true;
  AdsApp a(s);
  a.results_screen(64);
  a.t.drive->resize(900, 1400);
  a.ads->show_interstitial();
  a.ads->on_resize();
  a.results_screen(100);
  EXPECT_EQ(a.plugin->log, Log{});
  EXPECT_EQ(a.ads->admob, nullptr);
  EXPECT_EQ(game::global(*a.t.app)->stars[1][1], 3);  // the screen carried on regardless
  nlohmann::json j = a.t.state().at("ads");
  EXPECT_EQ(j.at("plugin"), false);
  EXPECT_TRUE(j.at("calls").empty());
}

TEST(AdService, WithoutAPluginEveryOperationIsANoOp) {
  TestApp t(true);  // the desktop game: no plugin registered, stand-in ads off
  EXPECT_EQ(t.app->plugins().find("AdMob"), nullptr);
  Ads* service = game::ads(*t.app);
  ASSERT_NE(service, nullptr);
  EXPECT_EQ(service->admob, nullptr);
  service->load_banner();
  service->load_interstitial();
  service->show_interstitial();
  t.drive->resize(800, 1300);
  EXPECT_TRUE(service->calls().empty());
  EXPECT_EQ(t.state().at("ads").at("plugin"), false);
}

// A banner at the bottom takes its band from the landscape design, whose board fills its
// height otherwise: the design grows by the band, and nothing but the banner lies in it.
// Without a banner (no plugin, ads off, or a banner on top) the design stays as it is.
TEST(AdService, ABannerAtTheBottomGrowsTheLandscapeDesignByItsBand) {
  struct Case {
    const char* what;
    bool no_ads, plugin, top;
    float height;
  };
  for (const Case& c : {Case{"a banner at the bottom", false, true, false, 820}, Case{"ads off", true, true, false, 720},
                        Case{"no plugin", false, false, false, 720}, Case{"a banner on top", false, true, true, 720}}) {
    SCOPED_TRACE(c.what);
    AdSettings s = distinct_units();
    s.no_ads = c.no_ads;
    s.banner_on_top = c.top;
    AdsApp a(s, c.plugin);
    a.t.drive->resize(1280, 720);
    ASSERT_TRUE(a.t.app->landscape());
    EXPECT_EQ(a.t.app->design_size(), (Vec2{1280, c.height}));
    EXPECT_FLOAT_EQ(a.t.app->logical_size().y, c.height);
    a.t.drive->resize(720, 1280);
    EXPECT_EQ(a.t.app->design_size(), (Vec2{720, 1280})) << "the portrait design keeps its own band";
  }
}

// ---------------------------------------------------------------- the stand-in plugin

TEST(DemoAds, BannerSitsAtTheChosenEdgeAboveTheScreenAndFollowsResizes) {
  for (bool top : {false, true}) {
    SCOPED_TRACE(top ? "top" : "bottom");
    AdSettings s = distinct_units();
    s.banner_on_top = top;
    AdsApp a(s, false, true);
    auto* view = a.t.app->global_as<game::DemoAdView>("ad_demo");
    ASSERT_NE(view, nullptr);
    Element* banner = view->find_child("banner");
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->visible_in_tree());
    EXPECT_GT(banner->layer(), 0);
    auto check = [&] {
      Vec2 screen = a.t.app->logical_size();
      Rect r = banner->global_rect();
      EXPECT_FLOAT_EQ(r.size.y, 100);
      EXPECT_FLOAT_EQ(r.size.x, screen.x);
      EXPECT_FLOAT_EQ(r.pos.y, top ? 0 : screen.y - 100);
    };
    check();
    a.t.drive->resize(720, 1600);
    ASSERT_EQ(a.t.app->logical_size().y, 1600);
    check();
  }
}

TEST(DemoAds, InterstitialShieldsTheScreenUntilItClosesByItselfOrOnATap) {
  AdsApp a(distinct_units(), false, true);
  auto* view = a.t.app->global_as<game::DemoAdView>("ad_demo");
  ASSERT_NE(view, nullptr);
  a.results_screen(64);  // its finish step asks for the interstitial
  ASSERT_TRUE(view->interstitial_shown());
  a.t.drive->frames(30);  // past the buttons' pop-in
  Vec2 retry = a.t.drive->find_visible("reintentar")->global_rect().center();
  a.t.drive->press(retry);
  a.t.drive->release(retry);
  a.t.drive->frames(1);
  EXPECT_EQ(a.t.app->current_scene_path(), "scenes/ventanas/Perder") << "the tap went through the ad";
  EXPECT_FALSE(view->interstitial_shown()) << "a tap closes it";

  // Shown again, it goes away by itself after about two seconds.
  a.ads->show_interstitial();
  a.t.drive->wait(1.9);
  EXPECT_TRUE(view->interstitial_shown());
  a.t.drive->wait(0.2);
  EXPECT_FALSE(view->interstitial_shown());
  a.t.drive->press(retry);
  a.t.drive->release(retry);
  a.t.drive->frames(1);
  EXPECT_EQ(a.t.app->current_scene_path(), "scenes/ventanas/Game");
}
