// The ad service `ads`: finds the "AdMob" plugin, loads a banner and an interstitial at
// start-up, follows window resizes, and shows the interstitial when asked.
#pragma once
#include <map>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/app.hpp"
#include "game/ads/ad_plugin.hpp"

namespace game {

// Fixed when the game is built (see the ad settings in CMakeLists.txt); tests hand in
// their own.
struct AdSettings {
  bool no_ads = false;         // true: no ads at all, the plugin is never even looked up
  bool is_real = true;         // production mode and units; false: test mode and test units
  bool banner_on_top = false;  // banner at the top edge instead of the bottom
  bool child_directed = false;
  std::string max_content_rating = "G";
  std::string banner_unit_real;
  std::string interstitial_unit_real;
  std::string banner_unit_test;        // the ad network's published test banner unit
  std::string interstitial_unit_test;  // the ad network's published test interstitial unit

  // The values this build was made with.
  static AdSettings from_build();
};

class Ads : public engine::Element {
 public:
  explicit Ads(AdSettings settings = AdSettings::from_build());

  const AdSettings settings;
  AdMobPlugin* admob = nullptr;  // empty until start-up finds the plugin; never changes after

  // What the plugin gets as the address of its event reports.
  int instance_id() const;

  void start_up();  // the start-up sequence; runs once, when the service joins the app
  void load_banner();
  void load_interstitial();
  void show_interstitial();
  void on_resize();

  // Plugin calls made so far, by operation name.
  const std::map<std::string, int>& calls() const { return calls_; }

  void ready() override;
  void describe(nlohmann::json& out) const;  // for the state (see game::add_describers)

 private:
  std::map<std::string, int> calls_;
};

// Creates the process-wide ad service under the app's root with this build's settings.
// `demo` registers a stand-in plugin that draws placeholder ads (for checking layouts
// with a banner present).
void make_ads(engine::App& app, bool demo);
// The same with settings of the caller's choice; a plugin registered before this call is
// the one the service starts.
Ads* make_ads(engine::App& app, bool demo, AdSettings settings);

Ads* ads(engine::App& app);

}  // namespace game
