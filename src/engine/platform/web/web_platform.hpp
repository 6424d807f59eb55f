// The web platform: the SDL platform's parts in a browser, where the browser owns the
// frame loop, and the user data folder lives in the browser's persistent storage
// (IndexedDB, mounted by web_storage.js before the game starts).
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/app.hpp"
#include "engine/platform/platform.hpp"

namespace engine {

std::unique_ptr<Platform> make_web_platform();

// Stops the web platform's clock (the page is hidden) or lets it go on from where it stood.
void stop_clock(Platform& platform, bool stop);

// Hands the App to the browser's frame loop: one App::step a frame, each timed, while
// something moves (see web_loop.cpp), until the App quits. Then `ending` runs, the App is destroyed (its screens leave and make their
// last saves), and the page hears of it (Module.onGameEnd). Does not return to the caller
// (emscripten unwinds main's stack without destroying what lives there).
void run_in_browser(std::unique_ptr<App> app, std::function<void()> ending);

// How long the last App::step calls took, oldest first, in milliseconds.
const std::vector<float>& recent_step_ms();

}  // namespace engine
