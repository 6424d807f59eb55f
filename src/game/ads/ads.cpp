#include "game/ads/ads.hpp"

#include <cstdint>

#include <nlohmann/json.hpp>

#include "game/ads/demo_ads.hpp"

// The ad build settings come from CMake; these are the same defaults for a build
// without them.
#ifndef VELMO_SIN_ANUNCIOS
#define VELMO_SIN_ANUNCIOS 0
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
  s.sin_anuncios = VELMO_SIN_ANUNCIOS != 0;
  s.isReal = VELMO_ADS_IS_REAL != 0;
  s.isTop = VELMO_ADS_IS_TOP != 0;
  s.isForChildDirectedTreatment = VELMO_ADS_CHILD_DIRECTED != 0;
  s.maxAdContentRating = VELMO_ADS_MAX_RATING;
  s.adBannerId_abajo_real = VELMO_AD_BANNER_REAL;
  s.adInterstitialId_real = VELMO_AD_INTERSTITIAL_REAL;
  s.adBannerId_abajo = VELMO_AD_BANNER_TEST;
  s.adInterstitialId = VELMO_AD_INTERSTITIAL_TEST;
  return s;
}

Ads::Ads(AdSettings s) : engine::Element("ads"), settings(std::move(s)) {}

int Ads::instance_id() const {
  // Unique while the service lives, which is the whole run.
  return static_cast<int>((reinterpret_cast<std::uintptr_t>(this) >> 4) & 0x7fffffff);
}

void Ads::ready() { load_banners(); }

void Ads::load_banners() {
  engine::App* app = engine::app_of(*this);
  if (settings.sin_anuncios || !app) return;
  if (auto* plugin = app->plugins().find_as<AdMobPlugin>(kAdPluginName)) {
    admob = plugin;
    ++calls_["init"];
    admob->init(settings.isReal, instance_id(), settings.isForChildDirectedTreatment, settings.maxAdContentRating);
    loadBanner();
    loadInterstitial();
  }
  // Followed even without a plugin: the subscription is part of the start-up, and every
  // resize is then simply a no-op.
  app->window_resized.connect(this, [this](engine::Vec2) { onResize(); });
}

void Ads::loadBanner() {
  if (!admob) return;
  ++calls_["loadBanner"];
  admob->loadBanner(settings.isReal ? settings.adBannerId_abajo_real : settings.adBannerId_abajo, settings.isTop);
}

void Ads::loadInterstitial() {
  if (!admob) return;
  ++calls_["loadInterstitial"];
  admob->loadInterstitial(settings.isReal ? settings.adInterstitialId_real : settings.adInterstitialId);
}

void Ads::showInterstitial() {
  if (!admob) return;
  ++calls_["showInterstitial"];
  admob->showInterstitial();
}

void Ads::onResize() {
  if (!admob) return;
  ++calls_["resize"];
  admob->resize();
}

void Ads::describe(nlohmann::json& out) const {
  nlohmann::json calls = nlohmann::json::object();
  for (const auto& [name, n] : calls_) calls[name] = n;
  out["ads"] = {{"plugin", admob != nullptr},
                {"sin_anuncios", settings.sin_anuncios},
                {"isReal", settings.isReal},
                {"calls", calls}};
}

void make_ads(engine::App& app, bool demo) { make_ads(app, demo, AdSettings::from_build()); }

Ads* make_ads(engine::App& app, bool demo, AdSettings settings) {
  if (demo && !app.plugins().find(kAdPluginName)) app.plugins().add(kAdPluginName, std::make_unique<DemoAdPlugin>(app));
  return app.add_global(std::make_unique<Ads>(std::move(settings)));
}

Ads* ads(engine::App& app) { return app.global_as<Ads>("ads"); }

}  // namespace game
