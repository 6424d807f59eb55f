// The browser's frame loop over App::step (the App's own run() blocks, which a browser
// cannot allow). As in the native game's loop, nothing is asked of the browser while
// nothing moves: the loop rests, asking for no frames, until an event comes (every SDL
// event, and the page's own: its back button, its safe area, its visibility) or the sound
// device's rest is due. A hidden page rests too, silent, with its clock stopped.
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/eventloop.h>

#include <utility>

#include "engine/platform/web/web_platform.hpp"

namespace engine {
namespace {

constexpr std::size_t kTimedSteps = 600;  // ten seconds of frames
// How long a browser frame paints the first frame's pictures: a task of the page's that
// takes longer (50 ms on a phone four times slower) keeps a touch waiting.
constexpr double kPaintingSlice = 0.008;

struct Loop {
  std::unique_ptr<App> app;
  std::function<void()> ending;
  std::vector<float> step_ms;
  bool first = true;      // no frame drawn yet
  bool made = false;      // the first frame is made (not drawn yet)
  bool prepared = false;  // its pictures are painted
  bool resting = false;  // the browser's frame loop is paused
  bool hidden = false;   // the page is hidden
  int frames = 0;        // frames made, for the page's tests
  long wake_timer = 0;
};

Loop& loop() {
  static Loop l;
  return l;
}

void wake();

void on_wake_timer(void*) {
  loop().wake_timer = 0;
  wake();
}

void cancel_wake_timer() {
  Loop& l = loop();
  if (l.wake_timer) emscripten_clear_timeout(l.wake_timer);
  l.wake_timer = 0;
}

// Asks the browser for frames again (never for a hidden page).
void wake() {
  Loop& l = loop();
  cancel_wake_timer();
  if (!l.resting || l.hidden || !l.app) return;
  l.resting = false;
  emscripten_resume_main_loop();
}

// No more frames until wake(): at the next event, or after `seconds`.
void rest(double seconds) {
  Loop& l = loop();
  cancel_wake_timer();
  if (!l.resting) emscripten_pause_main_loop();
  l.resting = true;
  if (!l.hidden && seconds < AudioService::kRestForever)
    l.wake_timer = emscripten_set_timeout(on_wake_timer, seconds * 1000.0, nullptr);
}

// Every event SDL queues (a touch, a key, a resize, ...) wakes the loop for its frame.
int on_sdl_event(void*, SDL_Event*) {
  wake();
  return 0;
}

void frame() {
  Loop& l = loop();
  if (!l.app) return;
  const double t0 = emscripten_get_now();
  // The first frame in several of the browser's, each of them short: made, its pictures
  // painted a few at a time, then drawn.
  const bool preparing = l.first && !l.prepared;
  if (preparing) {
    if (!l.made) l.app->step(false);
    l.made = true;
    l.prepared = l.app->prepare_frame(kPaintingSlice);
  } else {
    l.app->step();
  }
  ++l.frames;
  if (l.step_ms.size() == kTimedSteps) l.step_ms.erase(l.step_ms.begin());
  l.step_ms.push_back(static_cast<float>(emscripten_get_now() - t0));
  if (l.first && !preparing) {
    l.first = false;
    EM_ASM({
      if (Module.onFirstFrame) Module.onFirstFrame();
    });
  }
  if (l.app->quitting()) {
    emscripten_cancel_main_loop();
    cancel_wake_timer();
    if (l.ending) l.ending();
    l.app.reset();
    EM_ASM({
      if (Module.velmoBackEnded) Module.velmoBackEnded();
      if (Module.onGameEnd) Module.onGameEnd();
    });
    return;
  }
  if (l.app->resting()) {
    App& a = *l.app;
    rest(a.audio().rest(a.platform().window().clock_seconds()));
  }
}

void push(InputEvent e) {
  Loop& l = loop();
  if (!l.app) return;
  l.app->push_input(e);
  wake();
}

}  // namespace

void run_in_browser(std::unique_ptr<App> app, std::function<void()> ending) {
  loop().app = std::move(app);
  loop().ending = std::move(ending);
  SDL_AddEventWatch(on_sdl_event, nullptr);
  // The page's safe area and visibility as they are before the first frame.
  EM_ASM({
    Module.velmoRunning = true;
    if (Module.velmoSendSafeArea) Module.velmoSendSafeArea();
    if (Module.velmoSendVisibility) Module.velmoSendVisibility();
  });
  // 0 frames a second: at the browser's own pace (requestAnimationFrame), in step with
  // the screen. Does not return.
  emscripten_set_main_loop(frame, 0, 1);
}

const std::vector<float>& recent_step_ms() { return loop().step_ms; }

}  // namespace engine

extern "C" {

// The phone's back button (the browser's history back): the back request of a back key.
EMSCRIPTEN_KEEPALIVE void velmo_back() {
  engine::InputEvent e;
  e.type = engine::InputEvent::Type::back_request;
  e.from = engine::BackFrom::back_key;
  engine::push(e);
}

// The edges a phone's notch and home indicator cover, in CSS pixels (the window's points).
EMSCRIPTEN_KEEPALIVE void velmo_safe_area(double left, double top, double right, double bottom) {
  engine::Loop& l = engine::loop();
  if (!l.app) return;
  l.app->set_safe_area({static_cast<float>(left), static_cast<float>(top), static_cast<float>(right),
                        static_cast<float>(bottom)});
  engine::wake();
}

// The page hidden (0) or shown (1). Hidden, the sound stops where it is (the audio context
// is suspended), no frames are asked for and the game's clock stands still; shown, all of
// it goes on from there.
EMSCRIPTEN_KEEPALIVE void velmo_page_visible(int visible) {
  engine::Loop& l = engine::loop();
  const bool hidden = visible == 0;
  if (!l.app || hidden == l.hidden) return;
  l.hidden = hidden;
  engine::stop_clock(l.app->platform(), hidden);
  engine::InputEvent e;
  e.type = hidden ? engine::InputEvent::Type::hidden : engine::InputEvent::Type::shown;
  l.app->push_input(e);
  if (hidden) {
    EM_ASM({
      var ctx = Module.SDL2 && Module.SDL2.audioContext;
      if (ctx && ctx.state === 'running') {
        Module.velmoAudioStopped = ctx;
        ctx.suspend();
      }
    });
    engine::rest(engine::AudioService::kRestForever);
  } else {
    EM_ASM({
      var ctx = Module.velmoAudioStopped;
      Module.velmoAudioStopped = null;
      if (ctx && ctx === (Module.SDL2 && Module.SDL2.audioContext) && ctx.state === 'suspended') ctx.resume();
    });
    engine::wake();
  }
}

// For the page's tests: the frames made so far, and whether the loop rests (asks the
// browser for no frames).
EMSCRIPTEN_KEEPALIVE int velmo_frames() { return engine::loop().frames; }
EMSCRIPTEN_KEEPALIVE int velmo_resting() { return engine::loop().resting ? 1 : 0; }

}  // extern "C"
