// The SDL platform keeps the pictures and the lines of text it has made, one of each for
// every description and pixel size, and starts its stores afresh once they hold more
// than 400 pictures or 600 lines of text. Drawing goes on right through that: in the frame
// the store is emptied, and afterwards, when what was thrown away is made again.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <thread>
#include <vector>

#include "engine/app.hpp"
#include "engine/widgets/label.hpp"
#include "engine/widgets/sprite.hpp"
#include "support/harness.hpp"
#include "support/picture.hpp"

using namespace engine;
using testing_support::Picture;
using testing_support::TestApp;

namespace {

const Color kGround = Color::hex("303038");

Picture screenshot(TestApp& t, const std::string& name) {
  const std::filesystem::path file = t.dir.path / (name + ".png");
  std::string why;
  EXPECT_TRUE(t.app->screenshot(file, &why)) << why;
  return testing_support::read_png(file);
}

// The pixel's channels, each within `slack` steps of the colour's 8-bit steps.
bool shows(const Picture& p, Vec2 at, Color c, int slack = 2) {
  const unsigned char* px = p.at(static_cast<int>(at.x), static_cast<int>(at.y));
  const float want[3] = {c.r, c.g, c.b};
  for (int i = 0; i < 3; ++i)
    if (std::abs(px[i] - static_cast<int>(std::lround(want[i] * 255))) > slack) return false;
  return true;
}

// Some pixel in the box far lighter than the ground: white text was drawn there.
bool has_ink(const Picture& p, const Rect& r) {
  for (int y = static_cast<int>(r.pos.y); y < static_cast<int>(r.pos.y + r.size.y); ++y)
    for (int x = static_cast<int>(r.pos.x); x < static_cast<int>(r.pos.x + r.size.x); ++x)
      if (p.at(x, y)[1] > 160) return true;
  return false;
}

}  // namespace

TEST(PlatformCaches, DrawingGoesOnWhenThePictureAndTextStoresAreEmptied) {
  TestApp t(true);  // the game's font; 720 x 1280 window points for as many logical pixels
  Element& root = t.app->root();
  auto* ground = root.add_child(std::make_unique<ColorRect>("ground", kGround));
  ground->set_size(t.app->logical_size());

  // What stays: a ball and a line of text, drawn first while the stores are fresh.
  auto* stays = root.add_child(std::make_unique<Container>("stays"));
  auto* ball = stays->add_child(std::make_unique<Sprite>("ball", "ball"));
  ball->set_position({210, 300});
  ball->set_size({300, 300});
  ball->set_self_modulate(Color::hex("f2a0b8"));
  auto* title = stays->add_child(std::make_unique<Label>("title", t.app->make_font(root, 90), "Velmo Pilvex"));
  title->set_position({60, 700});
  title->set_size({600, 140});
  title->set_font_color(Color::hex("c8e6ff"));
  const Picture before = screenshot(t, "before");
  ASSERT_FALSE(before.empty());
  stays->hide();

  // 450 pictures of distinct descriptions and sizes (sizes on steps of 4 pixels, which the
  // platform keeps apart), 150 a frame: the picture store overflows in the third frame.
  std::vector<std::pair<std::string, Vec2>> pictures;
  for (const char* desc : {"rounded:0.2", "rounded:0.3"})
    for (int w = 8; w <= 64; w += 4)
      for (int h = 8; h <= 64; h += 4) pictures.push_back({desc, Vec2{static_cast<float>(w), static_cast<float>(h)}});
  ASSERT_EQ(pictures.size(), 450u);
  for (std::size_t first = 0; first < pictures.size(); first += 150) {
    SCOPED_TRACE("pictures from " + std::to_string(first));
    auto* frame = root.add_child(std::make_unique<Container>("pictures"));
    std::vector<std::pair<Vec2, Color>> expected;
    for (std::size_t i = first; i < first + 150; ++i) {
      const std::size_t cell = i - first;
      const Vec2 at{static_cast<float>(10 + cell % 10 * 70), static_cast<float>(10 + cell / 10 * 70)};
      const Color c = Color::from_hsv(static_cast<float>(i) / 450.0f, 0.55f, 0.95f);
      auto* s = frame->add_child(std::make_unique<Sprite>("p" + std::to_string(i), pictures[i].first));
      s->set_position(at);
      s->set_size(pictures[i].second);
      s->set_self_modulate(c);
      expected.push_back({s->global_rect().center(), c});
    }
    const Picture p = screenshot(t, "pictures");
    ASSERT_FALSE(p.empty());
    int missing = 0;
    for (auto [at, c] : expected) missing += shows(p, at, c) ? 0 : 1;
    EXPECT_EQ(missing, 0) << "pictures not drawn in their colour";
    root.take_child(frame);
  }

  // 650 distinct lines of text, 325 a frame: the text store overflows in the second.
  Font* small = t.app->make_font(root, 22);
  for (int first = 0; first < 650; first += 325) {
    SCOPED_TRACE("texts from " + std::to_string(first));
    auto* frame = root.add_child(std::make_unique<Container>("texts"));
    std::vector<Rect> boxes;
    for (int i = first; i < first + 325; ++i) {
      const int cell = i - first;
      auto* l = frame->add_child(std::make_unique<Label>("t" + std::to_string(i), small, "n" + std::to_string(i)));
      l->set_position({static_cast<float>(5 + cell % 13 * 55), static_cast<float>(5 + cell / 13 * 50)});
      l->set_size({54, 40});
      boxes.push_back(l->global_rect());
    }
    const Picture p = screenshot(t, "texts");
    ASSERT_FALSE(p.empty());
    int blank = 0;
    for (const Rect& r : boxes) blank += has_ink(p, r) ? 0 : 1;
    EXPECT_EQ(blank, 0) << "lines of text not drawn";
    root.take_child(frame);
  }

  // The ball and the text, made again after both stores were emptied, as they were.
  stays->show();
  const Picture after = screenshot(t, "after");
  const testing_support::Difference d = testing_support::compare(after, before, 0);
  ASSERT_TRUE(d.same_size);
  EXPECT_EQ(d.pixels, 0) << "differing from the first drawing, the first at " << d.first_x << "," << d.first_y;
  EXPECT_TRUE(shows(after, ball->global_rect().center(), Color::hex("f2a0b8"), 40)) << "the ball is drawn";
  EXPECT_TRUE(has_ink(after, title->global_rect()));
}

// A frame's pictures painted ahead (a browser's first frame, made in two short parts): the
// frame then draws them without painting any again.
TEST(PlatformCaches, PicturesPaintedAheadAreDrawnWithoutBeingPaintedAgain) {
  TestApp t(true);
  int painted = 0;
  t.app->painters().add("counted", [&painted](std::string_view, int w, int h) {
    ++painted;
    return Pixels(static_cast<std::size_t>(w) * h * 4, 255);  // opaque white
  });
  Element& root = t.app->root();
  auto* ground = root.add_child(std::make_unique<ColorRect>("ground", kGround));
  ground->set_size(t.app->logical_size());
  auto* sprite = root.add_child(std::make_unique<Sprite>("counted", "counted"));
  sprite->set_position({100, 100});
  sprite->set_size({200, 120});
  EXPECT_TRUE(t.app->prepare_frame());
  EXPECT_EQ(painted, 1) << "painted ahead";
  const Picture p = screenshot(t, "ahead");
  EXPECT_EQ(painted, 1) << "drawn as painted, not painted again";
  EXPECT_TRUE(shows(p, {200, 160}, colors::white));
  EXPECT_TRUE(shows(p, {50, 50}, kGround));
}

// With a time to keep to, one picture at least a call, until all are painted.
TEST(PlatformCaches, PicturesPaintedAheadInSlicesAllComeAndEachSliceMakesOne) {
  TestApp t(true);
  int painted = 0;
  t.app->painters().add("slow", [&painted](std::string_view, int w, int h) {
    ++painted;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return Pixels(static_cast<std::size_t>(w) * h * 4, 255);
  });
  for (int i = 0; i < 4; ++i) {
    auto* s = t.app->root().add_child(std::make_unique<Sprite>("slow" + std::to_string(i), "slow"));
    s->set_position({10.0f + 170 * i, 10});
    s->set_size({40.0f * (i + 1), 40.0f * (i + 1)});  // four sizes: four pictures
  }
  int calls = 0;
  while (!t.app->prepare_frame(0.001)) {
    ++calls;
    EXPECT_EQ(painted, calls) << "one picture a slice when each takes longer than the slice";
    ASSERT_LT(calls, 10);
  }
  EXPECT_EQ(painted, 4);
  t.app->render_frame();
  EXPECT_EQ(painted, 4) << "all of them kept";
}

// The same frame prepared in the shortest slices (a browser's way: one job after another on
// one thread) is drawn to the bit as one whose pictures, texts and textures were all made at
// once on the painting workers, and the slices leave the frame's drawing nothing to make:
// texts with their outlines, pictures and their tinted textures.
TEST(PlatformCaches, AFramePreparedInSlicesIsDrawnAsOneMadeAtOnce) {
  struct Run {
    TestApp t{true};
    int painted = 0;
  };
  auto build = [](Run& r) {
    r.t.app->painters().add("counted", [&painted = r.painted](std::string_view, int w, int h) {
      ++painted;
      return Pixels(static_cast<std::size_t>(w) * h * 4, 255);
    });
    Element& root = r.t.app->root();
    auto* ground = root.add_child(std::make_unique<ColorRect>("ground", kGround));
    ground->set_size(r.t.app->logical_size());
    const struct {
      const char* desc;
      Rect at;
      Color tint;
    } sprites[] = {{"ball", {{210, 300}, {300, 300}}, Color::hex("f2a0b8")},
                   {"rounded:0.2", {{40, 60}, {120, 80}}, Color::hex("a0d8f2")},
                   {"rounded:0.2", {{400, 60}, {200, 160}}, colors::white},
                   {"counted", {{40, 1000}, {100, 100}}, colors::white}};
    for (const auto& s : sprites) {
      auto* sprite = root.add_child(std::make_unique<Sprite>(s.desc, s.desc));
      sprite->set_position(s.at.pos);
      sprite->set_size(s.at.size);
      sprite->set_self_modulate(s.tint);
    }
    auto* title = root.add_child(std::make_unique<Label>("title", r.t.app->make_font(root, 90), "Velmo Pilvex"));
    title->set_position({60, 700});
    title->set_size({600, 140});
    title->set_font_color(Color::hex("c8e6ff"));
    title->set_outline_color(Color::hex("503c78"));
    title->set_outline_size(6);
    auto* small = root.add_child(std::make_unique<Label>("small", r.t.app->make_font(root, 30), "a line of its own"));
    small->set_position({60, 880});
    small->set_size({600, 60});
  };
  Run at_once, in_slices;
  build(at_once);
  build(in_slices);
  EXPECT_TRUE(at_once.t.app->prepare_frame());
  const Picture expected = screenshot(at_once.t, "at_once");
  int calls = 1;
  while (!in_slices.t.app->prepare_frame(1e-6)) ASSERT_LT(++calls, 100) << "the slices never end";
  EXPECT_GT(calls, 1) << "a job a slice: the frame's work took several";
  EXPECT_TRUE(in_slices.t.app->prepare_frame(1e-6)) << "nothing is left to make";
  EXPECT_EQ(in_slices.painted, 1);
  const Picture p = screenshot(in_slices.t, "in_slices");
  EXPECT_EQ(in_slices.painted, 1) << "drawn from what the slices made";
  const testing_support::Difference d = testing_support::compare(p, expected, 0);
  ASSERT_TRUE(d.same_size);
  EXPECT_EQ(d.pixels, 0) << "differing from the frame made at once, the first at " << d.first_x << "," << d.first_y;
  EXPECT_TRUE(has_ink(p, {{60, 700}, {600, 140}})) << "the title is drawn";
}
