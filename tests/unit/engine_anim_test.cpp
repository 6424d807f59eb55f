// Time in the engine: easing curves, value animations and the one-shot timer, all on
// the App's virtual clock (60 frames a second), so every frame number here is exact.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/app.hpp"
#include "engine/core/animator.hpp"
#include "engine/core/easing.hpp"
#include "engine/core/timer.hpp"
#include "engine/widgets/button.hpp"
#include "engine/widgets/sprite.hpp"
#include "support/harness.hpp"

using namespace engine;
using testing_support::TestApp;

namespace {

// The switch has no default, so compilers that warn about unhandled enumerators point here when a
// curve is added. The "?" is reached only by a value outside the enum.
const char* curve_name(Curve c) {
  switch (c) {
    case Curve::linear: return "linear";
    case Curve::sine: return "sine";
    case Curve::quad: return "quad";
    case Curve::cubic: return "cubic";
    case Curve::quint: return "quint";
    case Curve::expo: return "expo";
    case Curve::bounce: return "bounce";
    case Curve::elastic: return "elastic";
  }
  return "?";
}
const char* ease_name(Ease e) { return e == Ease::in ? "in" : e == Ease::out ? "out" : "in_out"; }

// Kept by hand: a curve left out here is skipped by the loops over all curves without any failure.
constexpr Curve kCurves[] = {Curve::linear, Curve::sine,   Curve::quad,   Curve::cubic,
                             Curve::quint,  Curve::expo,   Curve::bounce, Curve::elastic};
constexpr Ease kEases[] = {Ease::in, Ease::out, Ease::in_out};

}  // namespace

// ------------------------------------------------------------------ easing

TEST(Easing, EveryCurveStartsAtExactlyZeroAndEndsAtExactlyOne) {
  for (Curve c : kCurves)
    for (Ease e : kEases) {
      // Exact equality is meant. A bare 1 - 2^(-10 t) gives about 0.99902 at t = 1, so such a
      // formula does not reach its end by itself, and an animation would stop just short of its
      // target.
      EXPECT_EQ(ease(c, e, 0.0), 0.0) << curve_name(c) << " " << ease_name(e);
      EXPECT_EQ(ease(c, e, 1.0), 1.0) << curve_name(c) << " " << ease_name(e);
      // Outside the range it holds the end values.
      EXPECT_EQ(ease(c, e, -0.5), 0.0) << curve_name(c) << " " << ease_name(e);
      EXPECT_EQ(ease(c, e, 7.0), 1.0) << curve_name(c) << " " << ease_name(e);
    }
}

TEST(Easing, ValuesAtChosenPoints) {
  const double pi = std::numbers::pi;
  struct Case { Curve c; Ease e; double t, want; };
  // Expected values are written out as formulas rather than taken from ease(). Ease-in mirrors
  // ease-out, in(t) = 1 - out(1 - t): bounce in at 0.8 is 1 - 0.3025 = 0.6975. In-out runs ease-in
  // at double speed and half height: quint at 0.25 is 0.03125 / 2. The four bounce-out points fall
  // one on each arc, whose borders lie near 0.364, 0.727 and 0.909. Elastic at 0.15 has a cosine
  // of -1, hence about 1.354, above the end value.
  const Case cases[] = {
      {Curve::linear, Ease::in_out, 0.3, 0.3},
      {Curve::linear, Ease::out, 0.75, 0.75},
      // Quint ease-out, the game's glide: 1 - (1 - t)^5.
      {Curve::quint, Ease::out, 0.5, 1 - std::pow(0.5, 5)},
      {Curve::quint, Ease::out, 0.1, 1 - std::pow(0.9, 5)},
      {Curve::quint, Ease::out, 0.9, 1 - std::pow(0.1, 5)},
      {Curve::quint, Ease::in, 0.5, std::pow(0.5, 5)},
      {Curve::quint, Ease::in_out, 0.25, std::pow(0.5, 5) / 2},
      {Curve::quint, Ease::in_out, 0.75, 1 - std::pow(0.5, 5) / 2},
      {Curve::quad, Ease::out, 0.5, 0.75},
      {Curve::cubic, Ease::out, 0.5, 0.875},
      {Curve::sine, Ease::out, 0.5, std::sin(pi / 4)},
      {Curve::sine, Ease::in, 0.5, 1 - std::cos(pi / 4)},
      {Curve::expo, Ease::out, 0.5, 1 - std::pow(2.0, -5.0)},
      // The classic ease-out bounce: 7.5625 t^2 on its first arc, then smaller hops.
      {Curve::bounce, Ease::out, 0.2, 7.5625 * 0.04},
      {Curve::bounce, Ease::out, 0.5, 7.5625 * std::pow(0.5 - 1.5 / 2.75, 2) + 0.75},
      {Curve::bounce, Ease::out, 0.8, 7.5625 * std::pow(0.8 - 2.25 / 2.75, 2) + 0.9375},
      {Curve::bounce, Ease::out, 0.95, 7.5625 * std::pow(0.95 - 2.625 / 2.75, 2) + 0.984375},
      {Curve::bounce, Ease::in, 0.8, 1 - 7.5625 * 0.04},
      // Ease-out elastic with period 0.3: 1 - 2^(-10 t) cos(2 pi t / 0.3); overshoots 1.
      {Curve::elastic, Ease::out, 0.15, 1 + std::pow(2.0, -1.5)},
      {Curve::elastic, Ease::out, 0.3, 1 - std::pow(2.0, -3.0)},
      {Curve::elastic, Ease::out, 0.5, 1 - std::pow(2.0, -5.0) * std::cos(2 * pi * 0.5 / 0.3)},
  };
  for (const Case& k : cases)
    EXPECT_NEAR(ease(k.c, k.e, k.t), k.want, 1e-12) << curve_name(k.c) << " " << ease_name(k.e) << " t=" << k.t;
}

TEST(Easing, InOutIsContinuousAndPointSymmetricAroundTheMiddle) {
  for (Curve c : kCurves) {
    EXPECT_NEAR(ease(c, Ease::in_out, 0.5), 0.5, 1e-12) << curve_name(c);
    // The two halves must meet at the middle. The points are 2e-9 apart, so the tolerance of 1e-6
    // leaves room for a steep curve but not for a jump.
    EXPECT_NEAR(ease(c, Ease::in_out, 0.5 - 1e-9), ease(c, Ease::in_out, 0.5 + 1e-9), 1e-6) << curve_name(c);
    // Pairs t with 1 - t: the values at 0.1 and 0.9 must add up to 1.
    for (double t : {0.1, 0.25, 0.4})
      EXPECT_NEAR(ease(c, Ease::in_out, t) + ease(c, Ease::in_out, 1 - t), 1.0, 1e-12) << curve_name(c) << " t=" << t;
  }
}

TEST(Easing, MonotoneCurvesStayInsideTheRange) {
  // Bounce and elastic are left out on purpose: one falls back between its hops, the other
  // overshoots 1.
  for (Curve c : {Curve::linear, Curve::sine, Curve::quad, Curve::cubic, Curve::quint, Curve::expo})
    for (Ease e : kEases) {
      // Starting from 0 makes the first comparison check the lower bound as well.
      double prev = 0;
      for (int i = 1; i <= 100; ++i) {
        double v = ease(c, e, i / 100.0);
        EXPECT_GE(v, prev) << curve_name(c) << " " << ease_name(e) << " at " << i;
        EXPECT_LE(v, 1.0);
        prev = v;
      }
    }
}

// ------------------------------------------------------------------ Animator

namespace {

// A running app with one animator and two sprites on a screen. The tree owns the elements; the
// pointers here only borrow them and dangle once an element has been freed.
struct AnimScene {
  TestApp t;
  Element* screen;
  Animator* anim;
  Sprite* a;
  Sprite* b;
  std::vector<std::pair<int, std::uint64_t>> finished;  // id, frame it was raised in

  AnimScene() {
    screen = t.app->root().add_child(std::make_unique<Element>("screen"));
    anim = screen->add_child(std::make_unique<Animator>("anim"));
    a = screen->add_child(std::make_unique<Sprite>("a"));
    b = screen->add_child(std::make_unique<Sprite>("b"));
    // The handler holds this, so a scene must stay where it was built and not be copied or moved.
    // The frame is read while the signal is raised, which gives the number of the frame still in
    // progress.
    anim->finished.connect([this](int id) { finished.push_back({id, t.app->frame()}); });
  }
  // Steps `n` frames; app->frame() counts frames already done.
  void frames(int n) { t.drive->frames(n); }
};

}  // namespace

TEST(Animator, EachAnimationReportsItsEndOnceAndRunningFallsWithTheLast) {
  AnimScene s;
  // At 60 frames a second these last 30 and 60 frames. No curve is given, and the checks below
  // expect linear motion.
  int short_id = s.anim->animate(s.a, Property::position, Vec2{0, 0}, Vec2{100, 0}, 0.5);
  int long_id = s.anim->animate(s.b, Property::scale, Vec2{1, 1}, Vec2{3, 3}, 1.0);
  EXPECT_NE(short_id, long_id);
  EXPECT_FALSE(s.anim->running()) << "nothing runs before start()";
  EXPECT_EQ(s.anim->pending(), 2u);
  // Taken between frames, so it is the number the next frame will have: the nth frame from here is
  // f0 + n - 1.
  const std::uint64_t f0 = s.t.app->frame();
  s.anim->start();
  EXPECT_TRUE(s.anim->running());
  EXPECT_EQ(s.a->position(), (Vec2{0, 0})) << "start() puts the first value in place";

  s.frames(15);  // a quarter second: linear is half way for the short one
  EXPECT_NEAR(s.a->position().x, 50.0f, 1e-3);
  // A quarter of the way from 1 to 3 is 1.5, while the shorter animation is already half done.
  EXPECT_NEAR(s.b->scale().x, 1.5f, 1e-3);
  s.frames(15);
  ASSERT_EQ(s.finished.size(), 1u);
  EXPECT_EQ(s.finished[0].first, short_id);
  EXPECT_EQ(s.finished[0].second, f0 + 29) << "raised in the 30th frame (frame() counts from 0)";
  EXPECT_EQ(s.a->position(), (Vec2{100, 0})) << "ends on exactly the last value";
  EXPECT_TRUE(s.anim->running());

  s.frames(30);
  ASSERT_EQ(s.finished.size(), 2u);
  EXPECT_EQ(s.finished[1].first, long_id);
  EXPECT_EQ(s.finished[1].second, f0 + 59);
  EXPECT_EQ(s.b->scale(), (Vec2{3, 3}));
  EXPECT_FALSE(s.anim->running());

  // Another full second, in which an animation that was not dropped at its end would report again.
  s.frames(60);
  EXPECT_EQ(s.finished.size(), 2u) << "each end is reported once";
}

TEST(Animator, EasedAnimationEndsExactlyOnItsTarget) {
  // The overshooting and bouncing curves, and the steep quint. Exact equality is asked because
  // from + (to - from) in floats need not give back the end value, so the last step has to set it
  // directly.
  for (Curve c : {Curve::bounce, Curve::elastic, Curve::quint})
    for (Ease e : {Ease::out, Ease::in_out}) {
      AnimScene s;
      s.anim->animate(s.a, Property::position, Vec2{3, 7}, Vec2{640, 1111}, 0.7, c, e);
      s.anim->animate(s.b, Property::self_modulate, Color{1, 1, 1, 1}, Color{0.2f, 0.4f, 0.6f, 0.8f}, 0.7, c, e);
      s.anim->start();
      // 0.7 s is 42 frames, so 60 leave time to spare and also show that nothing moves the value
      // after the end.
      s.frames(60);
      EXPECT_EQ(s.a->position(), (Vec2{640, 1111})) << curve_name(c) << " " << ease_name(e);
      EXPECT_EQ(s.b->self_modulate(), (Color{0.2f, 0.4f, 0.6f, 0.8f})) << curve_name(c) << " " << ease_name(e);
      EXPECT_FALSE(s.anim->running());
    }
}

TEST(Animator, StaggeredStartsKeepEarlierAnimationsGoing) {
  AnimScene s;
  const std::uint64_t f0 = s.t.app->frame();
  int first = s.anim->animate(s.a, Property::position, Vec2{0, 0}, Vec2{60, 0}, 1.0);
  s.anim->start();
  s.frames(30);
  int second = s.anim->animate(s.b, Property::position, Vec2{0, 0}, Vec2{60, 0}, 1.0);
  // pending() counts only what waits for start(); the first animation is already running and is
  // not in it.
  EXPECT_EQ(s.anim->pending(), 1u);
  s.anim->start();  // starts the new one only; the first is not restarted
  EXPECT_EQ(s.anim->pending(), 0u);
  // A restart would have thrown this back to 0.
  EXPECT_NEAR(s.a->position().x, 30.0f, 1e-3);
  s.frames(30);
  ASSERT_EQ(s.finished.size(), 1u);
  // The first ends 60 frames after f0 as if alone; the second began 30 frames later and ends at f0
  // + 89.
  EXPECT_EQ(s.finished[0], (std::pair<int, std::uint64_t>{first, f0 + 59}));
  EXPECT_NEAR(s.b->position().x, 30.0f, 1e-3);
  s.frames(30);
  ASSERT_EQ(s.finished.size(), 2u);
  EXPECT_EQ(s.finished[1], (std::pair<int, std::uint64_t>{second, f0 + 89}));
}

TEST(Animator, StartedFromAButtonHandlerRunsItsFullLength) {
  AnimScene s;
  auto* button = s.screen->add_child(std::make_unique<Button>("go", "rect"));
  // Covers y from 600 to 700, so the press and release at (10, 650) land on it.
  button->set_position({0, 600});
  button->set_size({720, 100});
  std::uint64_t activated_in = 0;
  button->activated.connect([&] {
    activated_in = s.t.app->frame();
    s.anim->animate(s.a, Property::position, Vec2{0, 0}, Vec2{60, 0}, 1.0);
    s.anim->start();
  });
  s.t.drive->press({10, 650});
  s.t.drive->release({10, 650});
  // Zero stands for never activated, which holds as long as the activation does not fall into
  // frame 0.
  ASSERT_NE(activated_in, 0u);
  // Shown in the activation frame at the start; a full second of frames after that.
  EXPECT_EQ(s.a->position(), (Vec2{0, 0}));
  // The activation frame itself does not count: after 59 more frames the sprite is at 59 of 60,
  // and the end comes in frame activated_in + 60. Started between frames, the same animation would
  // end at f0 + 59, because the next frame is f0 itself.
  s.frames(59);
  EXPECT_TRUE(s.finished.empty());
  EXPECT_NEAR(s.a->position().x, 59.0f, 1e-3);
  s.frames(1);
  ASSERT_EQ(s.finished.size(), 1u);
  EXPECT_EQ(s.finished[0].second, activated_in + 60);
}

TEST(Animator, AnimationOfAnElementThatLeavesStopsSilently) {
  AnimScene s;
  int gone_id = s.anim->animate(s.a, Property::position, Vec2{0, 0}, Vec2{100, 0}, 1.0);
  int kept_id = s.anim->animate(s.b, Property::position, Vec2{0, 0}, Vec2{100, 0}, 1.0);
  s.anim->start();
  s.frames(10);
  // The removal is queued, so a frame has to pass before the animator can notice it.
  s.a->queue_free();
  s.frames(1);
  EXPECT_TRUE(s.anim->running()) << "the other animation goes on";
  // Makes 71 frames in all, more than the 60 that either animation needs, so an end for the freed
  // sprite would have shown up by now.
  s.frames(60);
  ASSERT_EQ(s.finished.size(), 1u);
  EXPECT_EQ(s.finished[0].first, kept_id);
  EXPECT_NE(gone_id, kept_id);
  EXPECT_FALSE(s.anim->running());
}

TEST(Animator, AnimatorOutlivingItsTargetsScreen) {
  // A process-wide animator moving something on a screen that is switched away.
  TestApp t;
  // Added as a global and not to a scene, so it stays alive when the scene is switched.
  auto* anim = t.app->add_global(std::make_unique<Animator>("global_anim"));
  t.app->register_layout("one", [](App&) {
    auto s = std::make_unique<Element>("one");
    s->add_child(std::make_unique<Sprite>("ball"));
    return s;
  });
  t.app->register_layout("two", [](App&) { return std::make_unique<Element>("two"); });
  ASSERT_TRUE(t.app->change_scene("one"));
  // The switch needs a frame before current_scene() is the new screen.
  t.app->step();
  Element* ball = t.app->current_scene()->find_child("ball");
  ASSERT_NE(ball, nullptr);
  int ends = 0;
  anim->finished.connect([&](int) { ++ends; });
  // Two animations on one element, with different properties and kinds of value: both must go when
  // it leaves.
  anim->animate(ball, Property::position, Vec2{0, 0}, Vec2{100, 100}, 1.0, Curve::bounce, Ease::out);
  anim->animate(ball, Property::modulate, colors::white, colors::transparent, 1.0);
  anim->start();
  t.drive->frames(5);
  ASSERT_TRUE(t.app->change_scene("two"));
  t.drive->frames(2);
  // Only 7 of 60 frames have passed, so the animator can be idle only because its target went.
  EXPECT_FALSE(anim->running());
  // Well past the second they would have taken, so a late end would be counted.
  t.drive->frames(90);
  EXPECT_EQ(ends, 0);
}

TEST(Animator, TargetDyingOffTheTreeAndAnimatorDyingFirst) {
  AnimScene s;
  {
    // The animator is given a raw pointer and the sprite dies before start(). As it never joined
    // the tree, no exit from the tree can announce this; its destruction alone has to drop the
    // animation.
    auto loose = std::make_unique<Sprite>("loose");  // never in the tree
    s.anim->animate(loose.get(), Property::position, Vec2{0, 0}, Vec2{1, 1}, 1.0);
  }
  s.anim->start();
  s.frames(70);
  EXPECT_TRUE(s.finished.empty());

  // The animator goes first: the target's later exit must not call into it.
  s.anim->animate(s.a, Property::position, Vec2{0, 0}, Vec2{1, 1}, 1.0);
  s.anim->start();
  // From here on s.anim must not be used: the next frame frees it.
  s.anim->queue_free();
  s.frames(1);
  // This exit would reach the dead animator if it had left its connection to the sprite behind.
  s.a->queue_free();
  s.frames(1);
  EXPECT_EQ(s.screen->find_child("a"), nullptr);
}

TEST(Animator, EdgeCases) {
  AnimScene s;
  // Values of different kinds cannot be animated into each other.
  EXPECT_EQ(s.anim->animate(s.a, Property::position, Vec2{0, 0}, Color{}, 1.0), 0);
  // An id of 0 means refused, and a refused call queues nothing.
  EXPECT_EQ(s.anim->animate(nullptr, Property::position, Vec2{0, 0}, Vec2{1, 1}, 1.0), 0);
  EXPECT_EQ(s.anim->pending(), 0u);

  // Zero seconds: the last value in the next frame, and its end reported.
  int zero = s.anim->animate(s.a, Property::position, Vec2{0, 0}, Vec2{5, 5}, 0.0);
  s.anim->start();
  // Even with no duration the end waits for a frame; start() does not raise it by itself.
  s.frames(1);
  EXPECT_EQ(s.a->position(), (Vec2{5, 5}));
  ASSERT_EQ(s.finished.size(), 1u);
  EXPECT_EQ(s.finished[0].first, zero);

  // stop_all drops everything without reporting ends.
  s.anim->animate(s.a, Property::position, Vec2{0, 0}, Vec2{5, 5}, 1.0);
  // Hands each value to a function instead of a Property. The sprite's pointer is copied into the
  // lambda, so it does not depend on s; the cast drops the fraction for the whole-numbered z.
  s.anim->animate_float(s.b, [b = s.b](float v) { b->set_z(static_cast<int>(v)); }, 0, 10, 1.0);
  s.anim->start();
  s.frames(3);
  s.anim->stop_all();
  EXPECT_FALSE(s.anim->running());
  s.frames(90);
  // Still the one end of the zero-second animation; the two stopped ones added nothing in 90
  // frames.
  EXPECT_EQ(s.finished.size(), 1u);

  // A handler may chain the next animation from the end of the last one.
  int chained = 0;
  // A second handler on the same signal, called while the animator is reporting an end, so adding
  // and starting there must not upset its work. Only the first end chains, otherwise the
  // animations would go on for ever.
  s.anim->finished.connect([&](int) {
    if (chained++ == 0) {
      s.anim->animate(s.b, Property::position, Vec2{0, 0}, Vec2{9, 9}, 0.25);
      s.anim->start();
    }
  });
  s.anim->animate(s.a, Property::position, Vec2{0, 0}, Vec2{5, 5}, 0.25);
  s.anim->start();
  // Two animations of 15 frames each fit into 40.
  s.frames(40);
  EXPECT_EQ(chained, 2);
  EXPECT_EQ(s.b->position(), (Vec2{9, 9}));
}

TEST(Animator, InterpolatesEachKindOfValue) {
  // The result is a variant of the same kind as the inputs; std::get throws if it holds another
  // kind.
  EXPECT_EQ(std::get<float>(Animator::interpolate(2.0f, 4.0f, 0.5)), 3.0f);
  // Each component moves by itself: 0 + 10 * 0.25 = 2.5 and 10 - 10 * 0.25 = 7.5.
  EXPECT_EQ(std::get<Vec2>(Animator::interpolate(Vec2{0, 10}, Vec2{10, 0}, 0.25)), (Vec2{2.5f, 7.5f}));
  EXPECT_EQ(std::get<Color>(Animator::interpolate(Color{0, 0, 0, 0}, Color{1, 0.5f, 1, 1}, 0.5)),
            (Color{0.5f, 0.25f, 0.5f, 0.5f}));
  // Overshooting curves go past the end value and come back.
  EXPECT_EQ(std::get<float>(Animator::interpolate(0.0f, 10.0f, 1.25)), 12.5f);
}

// ------------------------------------------------------------------ Timer

TEST(Timer, OneShotFiresOnceInTheRightFrame) {
  struct Case { double seconds; int frames; };
  // Frames are seconds times 60, so 2.25 s is 135. Zero seconds still needs one frame, as the
  // timer fires only within a frame. The long case would reveal a timer that adds up rounded
  // steps, falls a hair short and fires a frame late.
  const Case cases[] = {{0.5, 30}, {1.0, 60}, {1.0 / 60, 1}, {2.25, 135}, {0.0, 1}};
  for (const Case& k : cases) {
    TestApp t;
    auto* timer = t.app->root().add_child(std::make_unique<Timer>());
    int fired = 0;
    std::uint64_t fired_in = 0;
    timer->timeout.connect([&] {
      ++fired;
      fired_in = t.app->frame();
    });
    // Read before start(), outside any frame, so the last of k.frames frames has the number f0 +
    // k.frames - 1.
    const std::uint64_t f0 = t.app->frame();
    timer->start(k.seconds);
    EXPECT_TRUE(timer->running());
    // For the one-frame cases this runs no frames at all, and the check says that start() itself
    // did not fire.
    t.drive->frames(k.frames - 1);
    EXPECT_EQ(fired, 0) << k.seconds << " s: one frame early";
    t.drive->frames(1);
    EXPECT_EQ(fired, 1) << k.seconds << " s";
    EXPECT_EQ(fired_in, f0 + static_cast<std::uint64_t>(k.frames) - 1) << k.seconds << " s";
    EXPECT_FALSE(timer->running());
    EXPECT_EQ(timer->time_left(), 0.0);
    t.drive->frames(200);
    EXPECT_EQ(fired, 1) << k.seconds << " s: one-shot";
  }
}

TEST(Timer, StartedInsideAFrameCountsFromThatFrame) {
  // Started from a button handler and from an element processed before the timer:
  // both must wait the full time from the frame they were started in.
  TestApp t;
  auto* starter = t.app->root().add_child(std::make_unique<Button>("go", "rect"));
  // No position is set and the taps go to (10, 10), so only the size matters here.
  starter->set_size({720, 100});
  // Added after the button, which puts it later in the processing order of the same frame.
  auto* timer = t.app->root().add_child(std::make_unique<Timer>());
  std::uint64_t started_in = 0, fired_in = 0;
  timer->timeout.connect([&] { fired_in = t.app->frame(); });
  starter->activated.connect([&] {
    started_in = t.app->frame();
    timer->start(0.5);
  });
  t.drive->press({10, 10});
  t.drive->release({10, 10});
  ASSERT_NE(started_in, 0u);
  t.drive->frames(40);
  // One frame more than the f0 + 29 of a timer started between frames: the frame it was started in
  // must not be charged to it.
  EXPECT_EQ(fired_in, started_in + 30);
}

TEST(Timer, RestartStopAndBlockedClock) {
  TestApp t;
  auto* timer = t.app->root().add_child(std::make_unique<Timer>());
  int fired = 0;
  timer->timeout.connect([&] { ++fired; });

  timer->start(0.5);
  t.drive->frames(20);
  // A third of a second is used up, which leaves about 0.1667.
  EXPECT_NEAR(timer->time_left(), 0.5 - 20 / 60.0, 1e-9);
  timer->start(0.5);  // restart: the full time again
  // With the 20 frames before the restart this makes 49, so a timer that kept its old deadline
  // would have fired by now.
  t.drive->frames(29);
  EXPECT_EQ(fired, 0);
  t.drive->frames(1);
  EXPECT_EQ(fired, 1);

  timer->start(0.5);
  t.drive->frames(10);
  timer->stop();
  // Together with the 10 frames before stop() this is far past the 30 it needed.
  t.drive->frames(60);
  EXPECT_EQ(fired, 1) << "a stopped timer stays silent";

  // App::block moves the clock without frames; the timer sees the time in the next frame.
  timer->start(0.5);
  // 500 ms is the timer's whole time, yet nothing fires here, as the timer looks at the clock only
  // when a frame is processed.
  t.app->block(500);
  EXPECT_EQ(fired, 1);
  t.drive->frames(1);
  EXPECT_EQ(fired, 2);
}

TEST(Animator, AnimatorAnimatingItsOwnChildIsRemovedSafely) {
  // The animator dies with its child: the child's goodbye must not reach the half-torn-down
  // animator (ASan builds catch it).
  AnimScene s;
  // The animator is both owner and animator of this sprite, so freeing it destroys the target
  // during its own destruction.
  auto* kid = s.anim->add_child(std::make_unique<Sprite>("kid"));
  s.anim->animate(kid, Property::position, Vec2{0, 0}, Vec2{10, 10}, 1.0);
  s.anim->start();
  s.frames(2);
  s.anim->queue_free();
  s.frames(2);
  EXPECT_EQ(s.screen->find_child("anim"), nullptr);
  EXPECT_TRUE(s.finished.empty());
}

TEST(Animator, AnimatorAnimatingItsOwnChildWhenTheAppCloses) {
  // Declared outside the block because the handler writes to it while the scene inside is being
  // torn down.
  bool kid_gone = false;
  {
    AnimScene s;
    auto* kid = s.anim->add_child(std::make_unique<Sprite>("kid"));
    // Shows that the child really took its leave during the shutdown, so the risky path was walked
    // and not skipped.
    kid->exiting.connect([&] { kid_gone = true; });
    s.anim->animate(kid, Property::position, Vec2{0, 0}, Vec2{10, 10}, 1.0);
    s.anim->start();
    s.frames(2);
  }  // the App closes with the animation running
  EXPECT_TRUE(kid_gone);
}
