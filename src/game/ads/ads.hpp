// The ad service `ads`: finds the "AdMob" plugin, loads a banner and an interstitial at
// start-up, follows window resizes, and shows the interstitial when asked.
#pragma once
#include "engine/app.hpp"

namespace game {

// Creates the process-wide ad service under the app's root. `demo` registers a stand-in
// plugin that draws placeholder ads (for checking layouts with a banner present).
void make_ads(engine::App& app, bool demo);

}  // namespace game
