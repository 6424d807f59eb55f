// The mobile ad plugin as the game sees it: registered with the platform under the name
// "AdMob", it fetches and draws the ads itself; the ad service only tells it what to
// load, where the banner sits, and when to show the interstitial.
#pragma once
#include <string>

#include "engine/core/plugins.hpp"

namespace game {

inline constexpr const char* kAdPluginName = "AdMob";
// The plugin's calls by their own names, as the ad service counts them for the state.
inline constexpr const char* kInitCall = "init";
inline constexpr const char* kLoadBannerCall = "loadBanner";
inline constexpr const char* kLoadInterstitialCall = "loadInterstitial";
inline constexpr const char* kShowInterstitialCall = "showInterstitial";
inline constexpr const char* kResizeCall = "resize";

class AdMobPlugin : public engine::Plugin {
 public:
  // Production or test mode, the object the plugin addresses its event reports to, the
  // child-directed-treatment flag and the highest content rating of the ads.
  virtual void init(bool is_real, int instance_id, bool child_directed, const std::string& max_content_rating) = 0;
  virtual void load_banner(const std::string& unit_id, bool is_top) = 0;
  virtual void load_interstitial(const std::string& unit_id) = 0;
  virtual void show_interstitial() = 0;
  // The window changed size: the plugin lays its banner out again.
  virtual void resize() = 0;
};

}  // namespace game
