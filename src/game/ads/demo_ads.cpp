/*
 * Draws a placeholder banner and a full-screen interstitial behind the ad plugin interface.
 * DemoAdPlugin takes the calls, creates one DemoAdView in init() and forwards to it; while it has
 * no view, the calls draw nothing. The view builds both ads hidden, shows them on request and fits
 * them to the screen in relayout(). An interstitial appears only after load_interstitial() has
 * been called, and goes away on a press or when process() finds its time is up.
 */
#include "game/ads/demo_ads.hpp"

#include <nlohmann/json.hpp>

#include "engine/app.hpp"
#include "game/design.hpp"
#include "game/pictures/textures.hpp"

namespace game {

using engine::Color;
using engine::Vec2;

DemoInterstitial::DemoInterstitial() : engine::ColorRect("interstitial", Color::hex("f3eefb")) {
  set_blocks_pointer(true);
  hide();
}

void DemoInterstitial::pointer_pressed(Vec2) {
  // The press goes through the parent view, so a tap and the timeout close the interstitial the
  // same way; under any other kind of parent it does nothing.
  if (auto* view = dynamic_cast<DemoAdView*>(parent())) view->close_interstitial();
}

DemoAdView::DemoAdView(engine::App& app) : engine::Layer("ad_demo", kDemoAdLayer) {
  engine::Font* big = app.make_font(*this, 120);
  engine::Font* mid = app.make_font(*this, 44);
  engine::Font* small = app.make_font(*this, 22);

  banner_ = add_child(std::make_unique<engine::ColorRect>("banner", Color::hex("e4ddf1")));
  banner_->set_blocks_pointer(true);  // a real banner takes its taps too
  banner_->hide();
  auto* tag = banner_->add_child(std::make_unique<engine::Label>("label", mid, "ad"));
  tag->set_font_color(Color::hex("8f82b0"));
  banner_unit_ = banner_->add_child(std::make_unique<engine::Label>("unit", small, ""));
  banner_unit_->set_font_color(Color::hex("a99bc4"));

  interstitial_ = add_child(std::make_unique<DemoInterstitial>());
  auto* card = interstitial_->add_child(std::make_unique<engine::Sprite>("card", textures::kBoxPanel));
  card->set_self_modulate(Color::hex("ffffff"));
  card->set_size({520, 640});
  card->set_anchor({0.5f, 0.5f}, {0, -40});
  auto* title = card->add_child(std::make_unique<engine::Label>("label", big, "ad"));
  title->set_position({0, 200});
  title->set_size({520, 160});
  title->set_font_color(Color::hex("8f82b0"));
  auto* what = card->add_child(std::make_unique<engine::Label>("what", small, "stand-in interstitial"));
  // Starts where the title ends: 200 + 160 = 360, in the card's own coordinates.
  what->set_position({0, 360});
  what->set_size({520, 40});
  what->set_font_color(Color::hex("a99bc4"));
  auto* hint = interstitial_->add_child(std::make_unique<engine::Label>("hint", mid, "tap to close"));
  hint->set_size({720, 80});
  hint->set_anchor({0.5f, 1.0f}, {0, -120});
  hint->set_font_color(Color::hex("8f82b0"));
}

void DemoAdView::show_banner(const std::string& unit, bool top) {
  top_ = top;
  banner_unit_->set_text(unit);
  banner_->show();
  // top_ takes effect only in relayout(), so a banner that changes edge needs this call to move.
  relayout();
}

void DemoAdView::show_interstitial() {
  interstitial_->show();
  if (in_tree()) {
    close_at_ = host()->now() + kDemoInterstitialSeconds;
    host()->keep_awake();
  }
}

void DemoAdView::close_interstitial() { interstitial_->hide(); }

bool DemoAdView::interstitial_shown() const { return interstitial_->visible(); }

void DemoAdView::relayout() {
  engine::App* app = engine::app_of(*this);
  Vec2 screen = app ? app->logical_size() : kDesignSize;
  set_size(screen);
  banner_->set_size({screen.x, kDemoBannerHeight});
  banner_->set_anchor({0.5f, top_ ? 0.0f : 1.0f});
  for (auto& c : banner_->children()) c->set_size(banner_->size());
  // The unit id sits small under the tag, like the fine print of a real banner.
  banner_unit_->set_position({0, kDemoBannerHeight * 0.32f});
  interstitial_->set_size(screen);
  apply_anchors();
}

void DemoAdView::process(double) {
  if (!interstitial_->visible() || !in_tree()) return;
  // The small allowance absorbs rounding in the clock: with close_at_ at 12.0, a frame at
  // 11.9999999999 already closes it instead of waiting for one more.
  if (host()->now() + 1e-9 >= close_at_) close_interstitial();
  else host()->keep_awake();
}

void DemoAdView::describe(nlohmann::json& out) const {
  out["ad_demo"] = {{"mode", mode},
                    {"banner", banner_->visible()},
                    {"banner_top", top_},
                    {"banner_unit", banner_unit_->text()},
                    {"interstitial", interstitial_->visible()}};
}

void DemoAdPlugin::init(bool is_real, int, bool, const std::string&) {
  if (!view_) {
    view_ = app_.add_global(std::make_unique<DemoAdView>(app_));
    // Drops the pointer when the view goes away, so later calls skip it and the next init() builds
    // a new one.
    view_->exiting.connect(this, [this] { view_ = nullptr; });
  }
  view_->mode = is_real ? "real" : "test";
  view_->relayout();
}

void DemoAdPlugin::load_banner(const std::string& unit_id, bool is_top) {
  if (view_) view_->show_banner(unit_id, is_top);
}

// Nothing clears this flag, so one load is enough for every later show; a show before the first
// load is ignored.
void DemoAdPlugin::load_interstitial(const std::string&) { interstitial_loaded_ = true; }

void DemoAdPlugin::show_interstitial() {
  // Like the real plugin, it has the next one ready by itself once one has been shown.
  if (view_ && interstitial_loaded_) view_->show_interstitial();
}

void DemoAdPlugin::resize() {
  if (view_) view_->relayout();
}

}  // namespace game
