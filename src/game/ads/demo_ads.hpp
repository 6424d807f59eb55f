// A stand-in for the ad plugin (--demo-ads): a placeholder banner at the screen edge and
// a placeholder interstitial that closes itself after two seconds or on a tap, so the
// screens can be checked with ads present on a desktop that has no ad network.
#pragma once
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/app.hpp"
#include "engine/widgets/label.hpp"
#include "engine/widgets/sprite.hpp"
#include "game/ads/ad_plugin.hpp"
#include "game/design.hpp"

namespace game {

inline constexpr int kDemoAdLayer = 50;          // above every screen and the exit notice
inline constexpr float kDemoBannerHeight = kBannerBand;  // design pixels
inline constexpr double kDemoInterstitialSeconds = 2.0;

// The full-screen placeholder: it takes every press while shown, so nothing below is
// touched, and a press closes it.
class DemoInterstitial : public engine::ColorRect {
 public:
  DemoInterstitial();
  void pointer_pressed(engine::Vec2 p) override;
};

// The drawing layer of the stand-in ads, a process-wide element of its own.
class DemoAdView : public engine::Layer {
 public:
  explicit DemoAdView(engine::App& app);

  void show_banner(const std::string& unit, bool top);
  void show_interstitial();
  void close_interstitial();
  bool interstitial_shown() const;
  // Fits the banner and the interstitial to the current window.
  void relayout();

  void process(double dt) override;
  void describe(nlohmann::json& out) const;  // for the state (see game::add_describers)

  std::string mode;  // "test" or "real", as the plugin was started

 private:
  engine::ColorRect* banner_ = nullptr;
  engine::Label* banner_unit_ = nullptr;
  DemoInterstitial* interstitial_ = nullptr;
  bool top_ = false;
  double close_at_ = 0;
};

class DemoAdPlugin : public AdMobPlugin, public engine::Trackable {
 public:
  explicit DemoAdPlugin(engine::App& app) : app_(app) {}

  void init(bool is_real, int instance_id, bool child_directed, const std::string& max_content_rating) override;
  void load_banner(const std::string& unit_id, bool is_top) override;
  void load_interstitial(const std::string& unit_id) override;
  void show_interstitial() override;
  void resize() override;

  DemoAdView* view() const { return view_; }

 private:
  engine::App& app_;
  DemoAdView* view_ = nullptr;
  bool interstitial_loaded_ = false;
};

}  // namespace game
