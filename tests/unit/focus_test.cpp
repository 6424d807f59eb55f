// The keyboard focus: Tab order and its wrap, the arrow keys' nearest neighbour, the ring
// that shows from the first key and hides at a pointer press, a focus that passes on when
// its element is disabled or removed, and Enter or Space pressing the focused element
// through the pointer's own path. Also the key names of the scripting interface.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <sstream>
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

InputEvent key(Key k, bool shift = false) { return InputEvent::of_key(k, shift); }

// A screen of buttons in a 3 × 2 grid, named a b c / d e f, each counting what it hears.
struct Grid : ::testing::Test {
  struct Counts {
    int pressed = 0, released = 0, activated = 0;
  };
  Grid() {
    t.app->register_layout("grid", [this](App&) {
      auto s = std::make_unique<Container>("grid");
      const char* names = "abcdef";
      for (int i = 0; i < 6; ++i) {
        auto* b = s->add_child(std::make_unique<Button>(std::string(1, names[i]), "rect"));
        b->set_position({100.0f + 200.0f * static_cast<float>(i % 3), 100.0f + 200.0f * static_cast<float>(i / 3)});
        b->set_size({120, 120});
        Counts& c = counts[b->name()];
        b->pressed.connect([&c] { ++c.pressed; });
        b->released.connect([&c] { ++c.released; });
        b->activated.connect([&c] { ++c.activated; });
      }
      // Decoration is never focused.
      s->add_child(std::make_unique<Sprite>("fondo"));
      return s;
    });
    t.app->change_scene("grid");
    t.drive->frames(1);
  }
  Button* button(const std::string& n) const { return dynamic_cast<Button*>(t.app->current_scene()->find_child(n)); }
  std::string focused() const { return t.app->focus().current() ? t.app->focus().current()->name() : "-"; }
  void keys(std::initializer_list<InputEvent> ks) {
    for (const InputEvent& e : ks) t.drive->key(e);
  }

  TestApp t;
  std::map<std::string, Counts> counts;
};

}  // namespace

TEST_F(Grid, TabWalksTheTreeOrderAndWrapsShiftTabWalksBack) {
  EXPECT_EQ(focused(), "-");
  EXPECT_FALSE(t.app->focus().ring_shown());
  // The first key only shows the ring, on the first button.
  keys({key(Key::tab)});
  EXPECT_EQ(focused(), "a");
  EXPECT_TRUE(t.app->focus().ring_shown());
  std::string walk;
  for (int i = 0; i < 6; ++i) {
    keys({key(Key::tab)});
    walk += focused();
  }
  EXPECT_EQ(walk, "bcdefa");
  walk.clear();
  for (int i = 0; i < 3; ++i) {
    keys({key(Key::tab, true)});
    walk += focused();
  }
  EXPECT_EQ(walk, "fed");
}

TEST_F(Grid, ArrowsGoToTheNearestButtonThatWayAndStopAtTheEdge) {
  keys({key(Key::right)});  // shows the ring on "a"
  EXPECT_EQ(focused(), "a");
  struct Step {
    Key k;
    const char* to;
  };
  const Step steps[] = {{Key::right, "b"}, {Key::right, "c"}, {Key::right, "c"}, {Key::down, "f"},
                        {Key::down, "f"},  {Key::left, "e"},  {Key::up, "b"},    {Key::left, "a"}};
  for (const Step& s : steps) {
    keys({key(s.k)});
    EXPECT_EQ(focused(), s.to);
  }
}

TEST_F(Grid, EnterPressesThroughThePointersPathAndLetsGoInTheNextFrame) {
  keys({key(Key::tab), key(Key::tab)});  // ring on "a", then "b"
  ASSERT_EQ(focused(), "b");
  // The platform's pointer is not heard while the key holds it.
  t.app->push_input(key(Key::enter));
  t.app->push_input({InputEvent::Type::pointer_move, {5, 5}});
  t.app->push_input({InputEvent::Type::pointer_press, {5, 5}});
  t.app->step();
  // Held for a frame, like a tap: the press and its feedback are seen.
  EXPECT_EQ(counts["b"].pressed, 1);
  EXPECT_EQ(counts["b"].activated, 0);
  EXPECT_TRUE(button("b")->held());
  EXPECT_TRUE(t.app->pointer_down());
  EXPECT_EQ(t.app->pointer_position(), button("b")->global_rect().center());
  t.app->step();
  EXPECT_EQ(counts["b"].released, 1);
  EXPECT_EQ(counts["b"].activated, 1);
  EXPECT_FALSE(t.app->pointer_down());
  EXPECT_EQ(t.app->pointer_position(), button("b")->global_rect().center());
  keys({key(Key::space)});
  EXPECT_EQ(counts["b"].activated, 2);
  for (const char* other : {"a", "c", "d"}) EXPECT_EQ(counts[other].pressed, 0) << other;
}

TEST_F(Grid, APointerPressHidesTheRingAndTheNextKeyOnlyShowsItAgain) {
  keys({key(Key::tab), key(Key::tab)});
  ASSERT_EQ(focused(), "b");
  t.drive->press({900, 900});  // on nothing
  t.drive->release({900, 900});
  EXPECT_FALSE(t.app->focus().ring_shown());
  // Nothing happens to what the player cannot see: Enter shows the ring on "b".
  keys({key(Key::enter)});
  EXPECT_TRUE(t.app->focus().ring_shown());
  EXPECT_EQ(focused(), "b");
  EXPECT_EQ(counts["b"].pressed, 0);
  keys({key(Key::tab)});
  EXPECT_EQ(focused(), "c");
}

TEST_F(Grid, AFocusThatCanNoLongerBeHeldPassesOn) {
  keys({key(Key::tab), key(Key::tab)});
  ASSERT_EQ(focused(), "b");
  button("b")->set_disabled(true);  // disabled: the next one after it
  t.drive->frames(1);
  EXPECT_EQ(focused(), "c");
  button("c")->hide();
  t.drive->frames(1);
  EXPECT_EQ(focused(), "d");
  button("f")->set_disabled(true);
  keys({key(Key::tab), key(Key::tab)});  // e, then round past f to a
  EXPECT_EQ(focused(), "a");
  button("a")->queue_free();  // removed: the screen's first focusable
  t.drive->frames(1);
  EXPECT_EQ(focused(), "d");
  // A new screen: the ring stays on, on its first focusable.
  t.app->change_scene("grid");
  t.drive->frames(1);
  EXPECT_EQ(focused(), "a");
  EXPECT_TRUE(t.app->focus().ring_shown());
}

TEST_F(Grid, TheRingIsDrawnAboveEverythingOnlyWhileShown) {
  auto ring = [&]() -> std::optional<DrawCmd> {
    DrawList list;
    t.app->build_draw_list(list);
    if (list.cmds.empty() || list.cmds.back().texture.rfind("frame:", 0) != 0) return std::nullopt;
    return list.cmds.back();  // drawn last, over every screen and layer
  };
  EXPECT_FALSE(ring());
  keys({key(Key::tab)});
  std::optional<DrawCmd> r = ring();
  ASSERT_TRUE(r);
  const Rect a = button("a")->global_rect();
  const float m = t.app->focus().style().margin;
  EXPECT_EQ(r->rect.pos, a.pos - Vec2(m, m));
  EXPECT_EQ(r->rect.size, a.size + Vec2(2 * m, 2 * m));
  t.drive->press({900, 900});
  t.drive->release({900, 900});
  EXPECT_FALSE(ring());
}

TEST_F(Grid, AKeyPressWaitsWhileThePointerIsHeld) {
  keys({key(Key::tab)});
  t.drive->press({900, 900});
  EXPECT_FALSE(t.app->press_and_release(button("a"), button("a")->global_rect().center()));
  keys({key(Key::enter)});
  EXPECT_EQ(counts["a"].pressed, 0);
  t.drive->release({900, 900});
}

TEST(KeyNames, SdlNamesInAnyCaseWithShiftAndTheBackKeys) {
  struct Case {
    const char* name;
    bool known;
    InputEvent::Type type;
    Key key;
    bool shift;
  };
  using T = InputEvent::Type;
  const Case cases[] = {
      {"Tab", true, T::key_press, Key::tab, false},          {"Shift+Tab", true, T::key_press, Key::tab, true},
      {"return", true, T::key_press, Key::enter, false},     {"Keypad Enter", true, T::key_press, Key::enter, false},
      {"Space", true, T::key_press, Key::space, false},      {"LEFT", true, T::key_press, Key::left, false},
      {"Right", true, T::key_press, Key::right, false},      {"Up", true, T::key_press, Key::up, false},
      {"Down", true, T::key_press, Key::down, false},        {"Escape", true, T::back_request, Key::none, false},
      {"AC Back", true, T::back_request, Key::none, false},  {"", false, T::key_press, Key::none, false},
      {"Shift+", false, T::key_press, Key::none, false},     {"A", false, T::key_press, Key::none, false},
      {"Tab Tab", false, T::key_press, Key::none, false},    {"Ctrl+Tab", false, T::key_press, Key::none, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto e = key_event_from_name(c.name);
    ASSERT_EQ(e.has_value(), c.known);
    if (!e) continue;
    EXPECT_EQ(e->type, c.type);
    EXPECT_EQ(e->key, c.key);
    EXPECT_EQ(e->shift, c.shift);
  }
}

TEST(KeyCommand, MovesTheFocusAndNamesABadKey) {
  TestApp t;
  t.app->register_layout("one", [](App&) {
    auto s = std::make_unique<Container>("one");
    auto* b = s->add_child(std::make_unique<Button>("solo", "rect"));
    b->set_size({100, 100});
    return s;
  });
  t.app->change_scene("one");
  t.drive->frames(1);
  ScriptRunner runner;
  std::ostringstream out, err;
  std::istringstream ok("key Tab\nkey Keypad Enter\nstate\n");
  EXPECT_EQ(runner.run(*t.drive, ok, out, err), 0) << err.str();
  EXPECT_NE(out.str().find("\"focus\":{\"center\":[50.0,50.0],\"name\":\"solo\",\"ring\":true}"), std::string::npos) << out.str();
  for (const char* bad : {"key\n", "key Q\n", "key Tab Tab Tab\n"}) {
    std::ostringstream o, e;
    std::istringstream in(bad);
    EXPECT_EQ(runner.run(*t.drive, in, o, e), 2) << bad;
    EXPECT_NE(e.str().find("script line 1: key: "), std::string::npos) << e.str();
  }
}
