#include "game/ads/ads.hpp"

namespace game {

// Placeholder until the ad service lands: no ads.
void make_ads(engine::App&, bool) {}

}  // namespace game
