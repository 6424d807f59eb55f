/*
 * Drives the ad plugin for the game. The build's macros become an AdSettings, which a global
 * element carries out once it is ready: start_up() looks the plugin up, initialises it and loads a
 * banner and an interstitial. Later calls go through the same pointer, each counted by name just
 * before the plugin is called. Where no plugin was found the pointer stays null, and these calls
 * return uncounted.
 */
#include "game/ads/ads.hpp"

#include <cstdint>

#include <nlohmann/json.hpp>

#include "game/ads/demo_ads.hpp"
#include "game/state_keys.hpp"

// The ad build settings come from CMake; these are the same defaults for a build
// without them.
#ifndef VELMO_NO_ADS
#define VELMO_NO_ADS 0
#endif
#ifndef VELMO_ADS_IS_REAL
#define VELMO_ADS_IS_REAL 1
#endif
#ifndef VELMO_ADS_IS_TOP
#define VELMO_ADS_IS_TOP 0
#endif
#ifndef VELMO_ADS_CHILD_DIRECTED
#define VELMO_ADS_CHILD_DIRECTED 0
#endif
#ifndef VELMO_ADS_MAX_RATING
#define VELMO_ADS_MAX_RATING "G"
#endif
#ifndef VELMO_AD_BANNER_REAL
#define VELMO_AD_BANNER_REAL "ca-app-pub-0000000000000000/0000000000"
#endif
#ifndef VELMO_AD_INTERSTITIAL_REAL
#define VELMO_AD_INTERSTITIAL_REAL "ca-app-pub-0000000000000000/0000000001"
#endif
#ifndef VELMO_AD_BANNER_TEST
#define VELMO_AD_BANNER_TEST "ca-app-pub-3940256099942544/6300978111"
#endif
#ifndef VELMO_AD_INTERSTITIAL_TEST
#define VELMO_AD_INTERSTITIAL_TEST "ca-app-pub-3940256099942544/1033173712"
#endif

namespace game {

AdSettings AdSettings::from_build() {
  AdSettings s;
  s.no_ads = VELMO_NO_ADS != 0;
  s.is_real = VELMO_ADS_IS_REAL != 0;
  s.banner_on_top = VELMO_ADS_IS_TOP != 0;
  s.child_directed = VELMO_ADS_CHILD_DIRECTED != 0;
  s.max_content_rating = VELMO_ADS_MAX_RATING;
  s.banner_unit_real = VELMO_AD_BANNER_REAL;
  s.interstitial_unit_real = VELMO_AD_INTERSTITIAL_REAL;
  s.banner_unit_test = VELMO_AD_BANNER_TEST;
  s.interstitial_unit_test = VELMO_AD_INTERSTITIAL_TEST;
  return s;
}

// The name is the one ads() looks the service up by.
Ads::Ads(AdSettings s) : engine::Element("ads"), settings(std::move(s)) {}

// Drops the low four bits of the address and keeps 31 of the rest, so the id fits a non-negative
// int: 0x12345670 gives 0x1234567.
int Ads::instance_id() const {
  // Unique while the service lives, which is the whole run.
  return static_cast<int>((reinterpret_cast<std::uintptr_t>(this) >> 4) & 0x7fffffff);
}

void Ads::ready() { start_up(); }

void Ads::start_up() {
  engine::App* app = engine::app_of(*this);
  // With no_ads set the plugin pointer stays null, so every later load, show or resize does
  // nothing, and the resize signal is not followed either.
  if (settings.no_ads || !app) return;
  if (auto* plugin = app->plugins().find_as<AdMobPlugin>(kAdPluginName)) {
    admob = plugin;
    ++calls_[kInitCall];
    // Comes before the loads, so the plugin knows its mode and content limits when the first ad is
    // requested.
    admob->init(settings.is_real, instance_id(), settings.child_directed, settings.max_content_rating);
    load_banner();
    load_interstitial();
  }
  // Followed even without a plugin: the subscription is part of the start-up, and every
  // resize is then simply a no-op.
  app->window_resized.connect(this, [this](engine::Vec2) { on_resize(); });
}

void Ads::load_banner() {
  if (!admob) return;
  ++calls_[kLoadBannerCall];
  // The same flag that set the mode in init() picks the unit, so test mode goes with test units.
  admob->load_banner(settings.is_real ? settings.banner_unit_real : settings.banner_unit_test, settings.banner_on_top);
  // A banner at the bottom takes its band below the landscape design's content.
  if (engine::App* app = engine::app_of(*this); app && !settings.banner_on_top)
    app->set_landscape_design(kLandscapeDesignSize + engine::Vec2{0, kBannerBand});
}

void Ads::load_interstitial() {
  if (!admob) return;
  ++calls_[kLoadInterstitialCall];
  admob->load_interstitial(settings.is_real ? settings.interstitial_unit_real : settings.interstitial_unit_test);
}

void Ads::show_interstitial() {
  if (!admob) return;
  ++calls_[kShowInterstitialCall];
  admob->show_interstitial();
}

void Ads::on_resize() {
  if (!admob) return;
  ++calls_[kResizeCall];
  admob->resize();
}

void Ads::describe(nlohmann::json& out) const {
  // Made an object from the start, so with no calls counted the state shows an empty object and
  // not null.
  nlohmann::json calls = nlohmann::json::object();
  for (const auto& [name, n] : calls_) calls[name] = n;
  out["ads"] = {{"plugin", admob != nullptr},
                {keys::kNoAds, settings.no_ads},
                {keys::kIsReal, settings.is_real},
                {"calls", calls}};
}

void make_ads(engine::App& app, bool demo) { make_ads(app, demo, AdSettings::from_build()); }

Ads* make_ads(engine::App& app, bool demo, AdSettings settings) {
  // The demo is added only where the name is still free, so a plugin already registered is kept.
  // It goes in before the service, whose start-up looks it up.
  if (demo && !app.plugins().find(kAdPluginName)) app.plugins().add(kAdPluginName, std::make_unique<DemoAdPlugin>(app));
  return app.add_global(std::make_unique<Ads>(std::move(settings)));
}

Ads* ads(engine::App& app) { return app.global_as<Ads>("ads"); }

}  // namespace game
