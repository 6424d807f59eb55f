// Pictures by texture description: the engine's painters and the game's, what the null
// platform makes of a frame, and that every picture the game's screens name is painted.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/faults.hpp"
#include "engine/platform/null/null_platform.hpp"
#include "engine/platform/painters.hpp"
#include "engine/widgets/sprite.hpp"
#include "game/layouts/paths.hpp"
#include "game/pictures/painters.hpp"
#include "game/pictures/textures.hpp"
#include "game/state/global.hpp"
#include "support/harness.hpp"

using namespace engine;
using testing_support::TestApp;

namespace {

// The faults raised while it lives, instead of failed tests.
struct CaughtFaults {
  CaughtFaults() {
    set_fault_handler([this](std::string_view what) { said.emplace_back(what); });
  }
  ~CaughtFaults() {
    set_fault_handler([](std::string_view what) { ADD_FAILURE() << "fault: " << what; });
  }
  std::vector<std::string> said;
};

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
  game::global(*t.app)->nivel_select = {"red", 1, 3};
  for (const char* path : {game::layouts::kMain, game::layouts::kColores, game::layouts::kSubLevel,
                           game::layouts::kGame, game::layouts::kPerder}) {
    SCOPED_TRACE(path);
    ASSERT_TRUE(t.app->change_scene(path));
    t.drive->frames(90);
    t.app->render_frame();
    EXPECT_GT(dynamic_cast<NullPlatform&>(t.app->platform()).last_frame().cmds.size(), 10u);
  }
  t.drive->back();  // the exit guard's notice
  t.app->render_frame();
}
