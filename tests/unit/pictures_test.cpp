// Pictures by texture description: the engine's painters and the game's, what the null
// platform makes of a frame, and that every picture the game's screens name is painted.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/faults.hpp"
#include "engine/platform/null/null_platform.hpp"
#include "engine/platform/painters.hpp"
#include "engine/widgets/sprite.hpp"
#include "game/app/setup.hpp"
#include "game/pictures/painters.hpp"
#include "game/pictures/textures.hpp"
#include "game/state/global.hpp"
#include "game/ui/paths.hpp"
#include "support/caught_faults.hpp"
#include "support/harness.hpp"

using namespace engine;
using testing_support::CaughtFaults;
using testing_support::TestApp;

namespace {

struct Coverage {
  int opaque = 0, drawn = 0, clear = 0;
};
Coverage coverage(const Pixels& px) {
  Coverage c;
  for (std::size_t i = 3; i < px.size(); i += 4) {
    if (px[i] == 255) ++c.opaque;
    if (px[i] > 0) ++c.drawn;
    if (px[i] == 0) ++c.clear;
  }
  return c;
}

}  // namespace

// Every kind paints a picture of the size asked for, a shape with an outside (except the
// full rectangle); a kind nobody paints is a fault and comes out a white rectangle.
TEST(Painters, EachKnownKindPaintsItsShapeAndAnUnknownOneIsAFault) {
  Painters painters;
  game::add_painters(painters);
  const char* shapes[] = {"rounded:0.3", "tile:0.3", "panel:0.1", "frame:0.2:0.1", "disc", "ring:0.2", "glow",
                          "ball",        "shine",    "star",      "star:0.05",     "icon:home",     "icon:huesort"};
  for (const char* desc : shapes) {
    SCOPED_TRACE(desc);
    ASSERT_TRUE(painters.knows(desc));
    const Pixels px = painters.paint(desc, 40, 30);
    ASSERT_EQ(px.size(), 40u * 30u * 4u);
    const Coverage c = coverage(px);
    EXPECT_GT(c.clear, 0) << "the corners lie outside the shape";
    EXPECT_GT(c.drawn, 0) << "and something is drawn";
  }
  EXPECT_EQ(coverage(painters.paint("rect", 8, 8)).opaque, 64);
  // A star with a width is its outline only: its middle is clear, a filled star's is not.
  auto middle_alpha = [&](const char* desc) { return painters.paint(desc, 40, 40)[(20 * 40 + 20) * 4 + 3]; };
  EXPECT_EQ(middle_alpha("star"), 255);
  EXPECT_EQ(middle_alpha("star:0.05"), 0);

  CaughtFaults faults;
  for (const char* desc : {"balloon", "icon:nonesuch"}) {
    SCOPED_TRACE(desc);
    const Pixels px = painters.paint(desc, 8, 8);
    EXPECT_EQ(coverage(px).opaque, 64) << "a white rectangle";
  }
  ASSERT_EQ(faults.said.size(), 2u);
  EXPECT_NE(faults.said[0].find("'balloon'"), std::string::npos) << faults.said[0];
  EXPECT_NE(faults.said[1].find("'nonesuch'"), std::string::npos) << faults.said[1];
  EXPECT_FALSE(Painters().knows("ball")) << "the ball is the game's, not the engine's";
}

// Sampled n x n only where a pixel holds an edge or a step of colour, a picture is the
// one sampled n x n everywhere: a shaded disc with a ring of another grey inside it and a
// thin bar, small (4 x 4 samples) and large (2 x 2); its edges stay smooth.
TEST(Painters, SupersamplingOnlyAtEdgesPaintsThePictureOfSupersamplingEverywhere) {
  auto shape = [](float x, float y) {
    const float dx = x - 0.5f, dy = y - 0.5f, r = std::sqrt(dx * dx + dy * dy);
    if (std::abs(x - 0.2f) < 0.01f) return grey(0.2f);  // a stroke little more than a pixel wide at 60
    if (r > 0.45f) return kNone;
    return grey(r > 0.3f && r < 0.33f ? 0.5f : 1.0f - 0.4f * y);
  };
  for (int size : {60, 200}) {
    SCOPED_TRACE(size);
    const int n = size > 160 ? 2 : 4;
    const Pixels got = paint_shape(size, size, shape);
    Pixels want(got.size(), 0);
    for (int py = 0; py < size; ++py)
      for (int px = 0; px < size; ++px) {
        float r = 0, a = 0;
        for (int sy = 0; sy < n; ++sy)
          for (int sx = 0; sx < n; ++sx) {
            const Px p = shape((px + (sx + 0.5f) / n) / size, (py + (sy + 0.5f) / n) / size);
            r += p.r * p.a;
            a += p.a;
          }
        const std::size_t i = (static_cast<std::size_t>(py) * size + px) * 4;
        want[i] = want[i + 1] = want[i + 2] = static_cast<std::uint8_t>(std::clamp(a > 0 ? r / a : 0.0f, 0.0f, 1.0f) * 255 + 0.5f);
        want[i + 3] = static_cast<std::uint8_t>(std::clamp(a / (n * n), 0.0f, 1.0f) * 255 + 0.5f);
      }
    bleed_into_transparent(want, size, size);
    int off = 0, soft = 0, soft_wanted = 0;
    for (std::size_t i = 0; i < got.size(); i += 4) {
      int worst = 0;
      for (std::size_t k = 0; k < 4; ++k) worst = std::max(worst, std::abs(got[i + k] - want[i + k]));
      off += worst > 2;
      soft += got[i + 3] > 0 && got[i + 3] < 255;
      soft_wanted += want[i + 3] > 0 && want[i + 3] < 255;
    }
    EXPECT_LE(off, size / 10) << "pixels that differ by more than 2 steps";
    EXPECT_GE(soft, soft_wanted * 95 / 100) << "the edges stay as smooth";
    EXPECT_GT(soft_wanted, size);
  }
}

// The null platform keeps the frame it was given to draw, and a picture in it that no
// painter paints is a fault there as it is on screen.
TEST(NullPlatform, KeepsTheLastFrameAndHoldsItsPicturesToThePainters) {
  TestApp t;
  auto& null = dynamic_cast<NullPlatform&>(t.app->platform());
  auto* known = t.app->root().add_child(std::make_unique<Sprite>("known", "disc"));
  known->set_size({50, 50});
  t.app->render_frame();
  EXPECT_EQ(null.frames_drawn(), 1);
  ASSERT_EQ(null.last_frame().cmds.size(), 1u);
  EXPECT_EQ(null.last_frame().cmds[0].texture, "disc");
  EXPECT_EQ(null.last_frame().cmds[0].rect.size, Vec2(50, 50));

  CaughtFaults faults;
  t.app->root().add_child(std::make_unique<Sprite>("unknown", "ball"))->set_size({50, 50});
  t.app->render_frame();
  ASSERT_EQ(faults.said.size(), 1u);
  EXPECT_NE(faults.said[0].find("'ball'"), std::string::npos) << faults.said[0];
  EXPECT_FALSE(t.app->screenshot(t.dir.path / "none.png")) << "no window, no picture";
}

// Every texture description the game names is painted once the game is installed, and
// every screen, drawn on the null platform, names no other.
TEST(GamePictures, EveryPictureOfEveryScreenIsPainted) {
  TestApp t(true);
  for (const char* desc : game::textures::kAll) EXPECT_TRUE(t.app->painters().knows(desc)) << desc;
  game::global(*t.app)->selection = {"red", 1, 3};
  for (const char* path : {game::layouts::kMain, game::layouts::kSetChoice, game::layouts::kLevelChoice,
                           game::layouts::kGame, game::layouts::kResultsScreen}) {
    SCOPED_TRACE(path);
    ASSERT_TRUE(t.app->change_scene(path));
    t.drive->frames(90);
    t.app->render_frame();
    EXPECT_GT(dynamic_cast<NullPlatform&>(t.app->platform()).last_frame().cmds.size(), 10u);
  }
  t.drive->back();  // the exit guard's notice
  t.app->render_frame();
}

// The game gives its window its own icon: a pink ball (warm: red above blue) resting on a
// lavender board square (cool: blue above red), clear of each other, with a transparent
// margin around the square's rounded corners, painted at the size task bars scale from.
TEST(GamePictures, TheWindowsIconIsAPinkBallOnALavenderSquare) {
  testing_support::TempDir dir;
  AppOptions o = testing_support::headless_options(dir.path);
  o.headless = false;  // a window to be seen
  auto app = testing_support::make_app(o);
  game::install(*app, {});
  int w = 0, h = 0;
  auto& platform = dynamic_cast<NullPlatform&>(app->platform());
  platform.window_icon(w, h);
  EXPECT_EQ(w, 0) << "given once the first frame is up";
  app->step();
  const Pixels& icon = platform.window_icon(w, h);
  ASSERT_EQ(w, App::kWindowIconPx);
  ASSERT_EQ(h, App::kWindowIconPx);
  ASSERT_EQ(icon, app->painters().paint(game::textures::kAppIcon, w, h));
  struct Rgba {
    int r, g, b, a;
  };
  auto at = [&](float u, float v) {
    const std::size_t i = (static_cast<std::size_t>(v * static_cast<float>(h)) * w + static_cast<std::size_t>(u * static_cast<float>(w))) * 4;
    return Rgba{icon[i], icon[i + 1], icon[i + 2], icon[i + 3]};
  };
  auto luminance = [](Rgba c) {
    auto lin = [](int v) {
      const double s = v / 255.0;
      return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
  };
  for (auto [u, v] : {std::pair{0.01f, 0.01f}, {0.99f, 0.01f}, {0.01f, 0.99f}, {0.99f, 0.99f}, {0.5f, 0.02f}})
    EXPECT_EQ(at(u, v).a, 0) << "margin at " << u << ", " << v;
  for (auto [u, v] : {std::pair{0.12f, 0.5f}, {0.5f, 0.12f}, {0.88f, 0.3f}, {0.3f, 0.9f}}) {
    const Rgba square = at(u, v);
    EXPECT_EQ(square.a, 255) << u << ", " << v;
    EXPECT_GT(square.b, square.r + 30) << "lavender at " << u << ", " << v;
  }
  for (auto [u, v] : {std::pair{0.5f, 0.5f}, {0.36f, 0.6f}, {0.64f, 0.45f}, {0.5f, 0.74f}}) {
    const Rgba ball = at(u, v);
    EXPECT_EQ(ball.a, 255) << u << ", " << v;
    EXPECT_GT(ball.r, ball.b + 30) << "pink at " << u << ", " << v;
  }
  // The ball stands out of its square by lightness too, not by hue alone, as any icon of
  // the game does.
  for (auto [u, v] : {std::pair{0.5f, 0.5f}, {0.4f, 0.6f}, {0.6f, 0.6f}}) {
    const double ball = luminance(at(u, v));
    for (auto [su, sv] : {std::pair{0.12f, 0.2f}, {0.12f, 0.8f}, {0.88f, 0.5f}}) {
      const double square = luminance(at(su, sv));
      EXPECT_GE((ball + 0.05) / (square + 0.05), 3.0) << "ball at " << u << ", " << v << ", square at " << su << ", " << sv;
    }
  }
}

// The icon for a phone's home screen fills its picture to the edges (the phone cuts it to a
// shape of its own), with the same ball well inside the circle every such shape keeps.
TEST(GamePictures, TheHomeScreenIconFillsItsPictureAndKeepsTheBallInsideTheSafeCircle) {
  engine::Painters painters;
  game::add_painters(painters);
  constexpr int n = 192;
  const engine::Pixels plain = painters.paint(game::textures::kAppIcon, n, n);
  const engine::Pixels full = painters.paint(game::textures::kAppIconFull, n, n);
  auto px = [](const engine::Pixels& p, int x, int y) { return &p[(static_cast<std::size_t>(y) * n + x) * 4]; };
  for (auto [x, y] : {std::pair{0, 0}, std::pair{n - 1, 0}, std::pair{0, n - 1}, std::pair{n - 1, n - 1}}) {
    EXPECT_EQ(px(plain, x, y)[3], 0) << "the desktop's icon leaves its corners clear";
    EXPECT_EQ(px(full, x, y)[3], 255) << "the phone's icon is opaque to its corners";
  }
  // The ball (and its shine) is the desktop icon's, and it lies within the middle 80 %
  // circle, which every cut of a home screen keeps.
  int ball = 0;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float dx = (static_cast<float>(x) + 0.5f) / n - 0.5f, dy = (static_cast<float>(y) + 0.5f) / n - 0.5f;
      const float r = std::sqrt(dx * dx + dy * dy);
      const std::uint8_t* p = px(full, x, y);
      const bool pink = p[0] > 200 && p[1] > 150 && p[2] > 170;  // the ball's pale pink and its shine
      if (pink) {
        ++ball;
        EXPECT_LT(r, 0.4f) << x << ", " << y;
        // Inside its rim (where the square's shading blends in) it is the desktop icon's ball.
        if (r < 0.27f) {
          for (int k = 0; k < 4; ++k) EXPECT_NEAR(p[k], px(plain, x, y)[k], 2) << x << ", " << y;
        }
      }
    }
  EXPECT_GT(ball, n * n / 5) << "the ball is there";
}
