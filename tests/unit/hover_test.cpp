// The hover: which element a mouse rests over (a move without a press), what ends it (a
// press, the pointer leaving the window, the element going or giving up its hover), a
// touch that never hovers, the outline drawn round the hovered button, and the state's
// `hover`.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/app.hpp"
#include "engine/driver.hpp"
#include "engine/widgets/button.hpp"
#include "engine/widgets/sprite.hpp"
#include "support/harness.hpp"

using namespace engine;
using testing_support::TestApp;

namespace {

// Two buttons side by side and a panel that shields a third; each button counts the hover
// changes it hears.
struct Hover : ::testing::Test {
  Hover() {
    t.app->register_layout("row", [this](App&) {
      auto s = std::make_unique<Container>("row");
      float x = 100;
      for (const char* name : {"a", "b", "c"}) {
        auto* b = s->add_child(std::make_unique<Button>(name, "rect"));
        b->set_position({x, 100});
        x += 200;
        b->set_size({120, 120});
        std::vector<bool>& changes = heard[name];
        b->hover_changed.connect([&changes](bool over) { changes.push_back(over); });
      }
      // Over c: a shield takes the pointer, so c is not hovered through it.
      auto* shield = s->add_child(std::make_unique<Sprite>("shield"));
      shield->set_blocks_pointer(true);
      shield->set_position({480, 80});
      shield->set_size({200, 200});
      return s;
    });
    t.app->register_layout("empty", [](App&) { return std::make_unique<Container>("empty"); });
    t.app->change_scene("row");
    t.drive->frames(1);
  }
  Button* button(const std::string& n) const { return dynamic_cast<Button*>(t.app->current_scene()->find_child(n)); }
  std::string hovered() const { return t.app->hovered() ? t.app->hovered()->name() : "-"; }
  void leave() {
    t.app->push_input({InputEvent::Type::pointer_leave, {}});
    t.drive->frames(1);
  }
  // The hover outline in the frame's draw list: its rectangle, if it is drawn.
  std::optional<Rect> outline() const {
    DrawList list;
    t.app->build_draw_list(list);
    for (const DrawCmd& c : list.cmds)
      if (c.layer == 999) return c.rect;
    return std::nullopt;
  }

  TestApp t;
  std::map<std::string, std::vector<bool>> heard;
};

const Vec2 kOnA{160, 160}, kOnB{360, 160}, kOnC{560, 160}, kNowhere{40, 600};

}  // namespace

TEST_F(Hover, AMoveWithoutAPressHoversTheButtonUnderThePointerAndAMoveOffEndsIt) {
  EXPECT_EQ(hovered(), "-");
  t.drive->move(kOnA);
  EXPECT_EQ(hovered(), "a");
  EXPECT_TRUE(button("a")->hovered());
  t.drive->move(kOnB);
  EXPECT_EQ(hovered(), "b");
  EXPECT_FALSE(button("a")->hovered());
  t.drive->move(kNowhere);
  EXPECT_EQ(hovered(), "-");
  EXPECT_EQ(heard["a"], (std::vector<bool>{true, false}));
  EXPECT_EQ(heard["b"], (std::vector<bool>{true, false}));
  // Behind the shield: nothing is hovered, the shield shows no hover of its own.
  t.drive->move(kOnC);
  EXPECT_EQ(hovered(), "-");
  EXPECT_TRUE(heard["c"].empty());
}

TEST_F(Hover, APressEndsTheHoverUntilTheNextMoveWithoutAPress) {
  // Frame table: move (hover), press (none), move held (none), release (none), move (hover).
  t.drive->move(kOnA);
  t.drive->press(kOnA);
  EXPECT_EQ(hovered(), "-");
  t.drive->move(kOnB);
  EXPECT_EQ(hovered(), "-") << "a drag hovers nothing";
  t.drive->release(kOnB);
  EXPECT_EQ(hovered(), "-");
  t.drive->move(kOnB);
  EXPECT_EQ(hovered(), "b");
}

TEST_F(Hover, ATouchNeverHovers) {
  // A finger's moves all come between its press and its release.
  t.drive->drag(kOnA, kOnB, 0.2);
  t.drive->frames(3);
  EXPECT_EQ(hovered(), "-");
  EXPECT_TRUE(heard["a"].empty());
  EXPECT_TRUE(heard["b"].empty());
}

TEST_F(Hover, LeavingTheWindowAKeyPressOrAHiddenWindowEndsIt) {
  t.drive->move(kOnA);
  leave();
  EXPECT_EQ(hovered(), "-");

  t.drive->move(kOnA);
  t.app->push_input({InputEvent::Type::hidden, {}});
  t.drive->frames(1);
  EXPECT_EQ(hovered(), "-");
  t.app->push_input({InputEvent::Type::shown, {}});

  // Enter presses the focused button where the pointer would be: the mouse is not there.
  t.drive->move(kOnA);
  t.drive->key(InputEvent::of_key(Key::tab));
  t.drive->key(InputEvent::of_key(Key::right));
  t.drive->key(InputEvent::of_key(Key::enter));
  t.drive->frames(2);
  EXPECT_EQ(hovered(), "-");
}

TEST_F(Hover, AButtonThatIsDisabledHiddenOrGoneIsHoveredNoMore) {
  t.drive->move(kOnA);
  button("a")->set_disabled(true);
  t.drive->frames(1);
  EXPECT_EQ(hovered(), "-");
  t.drive->move(kOnA + Vec2{1, 0});
  EXPECT_EQ(hovered(), "-") << "a disabled button shows no hover";
  button("a")->set_disabled(false);

  t.drive->move(kOnB);
  button("b")->hide();
  t.drive->frames(1);
  EXPECT_EQ(hovered(), "-");
  button("b")->show();
  t.drive->frames(1);
  EXPECT_EQ(hovered(), "b") << "it shows again under the resting mouse";

  // A new screen under a resting mouse: what lies there now.
  t.app->change_scene("empty");
  t.drive->frames(1);
  EXPECT_EQ(hovered(), "-");
  t.app->change_scene("row");
  t.drive->frames(2);
  EXPECT_EQ(hovered(), "b");
}

TEST_F(Hover, TheHoveredButtonHasASlimOutlineThatGivesWayToTheFocusRing) {
  EXPECT_FALSE(outline());
  t.drive->move(kOnB);
  std::optional<Rect> r = outline();
  ASSERT_TRUE(r);
  const Rect b = button("b")->global_rect();
  const float m = t.app->hover_style().margin;
  EXPECT_EQ(r->pos, (b.pos - Vec2{m, m}));
  EXPECT_EQ(r->size, (b.size + Vec2{2 * m, 2 * m}));
  EXPECT_LT(t.app->hover_style().thickness, t.app->focus().style().thickness) << "slimmer than the focus ring";
  // The keyboard's ring on the same button: one outline, the ring's.
  t.app->focus().set(button("b"));
  t.app->focus().show(*t.app->current_scene());
  EXPECT_FALSE(outline());
  t.app->focus().set(button("a"));
  EXPECT_TRUE(outline()) << "the ring on another button leaves the hover its own";
}

TEST_F(Hover, TheStateNamesTheHoveredElement) {
  EXPECT_TRUE(t.state()["hover"].is_null());
  t.drive->move(kOnA);
  EXPECT_EQ(t.state()["hover"], "a");
}
