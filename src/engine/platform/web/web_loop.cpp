// The browser's frame loop over App::step (the App's own run() blocks, which a browser
// cannot allow).
#include <emscripten.h>

#include <utility>

#include "engine/platform/web/web_platform.hpp"

namespace engine {
namespace {

constexpr std::size_t kTimedSteps = 600;  // ten seconds of frames

struct Loop {
  std::unique_ptr<App> app;
  std::function<void()> ending;
  std::vector<float> step_ms;
  bool first = true;
};

Loop& loop() {
  static Loop l;
  return l;
}

void frame() {
  Loop& l = loop();
  if (!l.app) return;
  const double t0 = emscripten_get_now();
  l.app->step();
  if (l.step_ms.size() == kTimedSteps) l.step_ms.erase(l.step_ms.begin());
  l.step_ms.push_back(static_cast<float>(emscripten_get_now() - t0));
  if (l.first) {
    l.first = false;
    EM_ASM({
      if (Module.onFirstFrame) Module.onFirstFrame();
    });
  }
  if (!l.app->quitting()) return;
  emscripten_cancel_main_loop();
  if (l.ending) l.ending();
  l.app.reset();
  EM_ASM({
    if (Module.onGameEnd) Module.onGameEnd();
  });
}

}  // namespace

void run_in_browser(std::unique_ptr<App> app, std::function<void()> ending) {
  loop().app = std::move(app);
  loop().ending = std::move(ending);
  // 0 frames a second: at the browser's own pace (requestAnimationFrame), in step with
  // the screen.
  emscripten_set_main_loop(frame, 0, 1);
}

const std::vector<float>& recent_step_ms() { return loop().step_ms; }

}  // namespace engine
