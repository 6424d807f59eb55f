// A phone's notch and home indicator: on every screen, nothing that can be tapped and no
// text lies in the edges the safe area keeps clear, in portrait and in landscape, and the
// back notice keeps off them too.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/widgets/label.hpp"
#include "engine/widgets/sprite.hpp"
#include "game/levels/catalogue.hpp"
#include "game/colors/colormap.hpp"
#include "game/state/global.hpp"
#include "support/harness.hpp"

using namespace engine;
using testing_support::TestApp;

namespace {

struct Phone {
  const char* what;
  int w, h;
  Insets points;
};

const Phone kPhones[] = {
    {"portrait, notch and home indicator", 390, 844, {0, 47, 0, 34}},
    {"landscape, notch at the left", 844, 390, {47, 0, 47, 21}},
    {"a tall notch on a short screen", 360, 640, {0, 90, 0, 40}},
};

// Every visible element that takes the pointer or shows text, outside the safe rect.
void collect_outside(const Element& e, const Rect& safe, std::vector<std::string>& out) {
  if (!e.visible()) return;
  const auto* label = dynamic_cast<const Label*>(&e);
  const bool counts = e.takes_pointer() || (label && !label->text().empty());
  const Rect r = e.global_rect();
  if (counts && r.size.x > 0 && r.size.y > 0) {
    const float eps = 0.5f;
    if (r.pos.x < safe.pos.x - eps || r.pos.y < safe.pos.y - eps || r.pos.x + r.size.x > safe.pos.x + safe.size.x + eps ||
        r.pos.y + r.size.y > safe.pos.y + safe.size.y + eps)
      out.push_back(e.name() + " at (" + std::to_string(r.pos.x) + ", " + std::to_string(r.pos.y) + ") " +
                    std::to_string(r.size.x) + " x " + std::to_string(r.size.y));
  }
  for (auto& c : e.children()) collect_outside(*c, safe, out);
}

Rect safe_rect(const App& a) {
  const Insets in = a.safe_insets();
  return {in.top_left(), a.logical_size() - in.total()};
}

}  // namespace

TEST(SafeAreaScreens, NothingTappableOrReadLiesUnderTheNotchOrTheHomeIndicator) {
  for (const Phone& phone : kPhones) {
    SCOPED_TRACE(phone.what);
    TestApp t(true, phone.w, phone.h);
    App& a = *t.app;
    a.set_safe_area(phone.points);
    game::Global& g = *game::global(a);
    ASSERT_GT(a.safe_insets().total().y + a.safe_insets().total().x, 0.0f);

    auto check = [&](const char* screen) {
      std::vector<std::string> outside;
      collect_outside(*a.current_scene(), safe_rect(a), outside);
      for (const std::string& o : outside) ADD_FAILURE() << screen << ": " << o;
    };
    for (const char* path : {"Main", "scenes/ventanas/nivel/Colores", "scenes/ventanas/nivel/SubLevel"}) {
      g.selection.family = "green";
      ASSERT_TRUE(a.change_scene(path));
      t.drive->frames(150);  // openings over
      check(path);
    }
    g.selection = {"green", game::color_family("green")->set_row, 4};
    ASSERT_TRUE(a.change_scene("scenes/ventanas/Game"));
    t.drive->frames(30);
    check("Game");
    // The back notice, where the game screen puts it.
    t.drive->back();
    t.drive->frames(2);
    std::vector<std::string> outside;
    collect_outside(a.root(), safe_rect(a), outside);
    for (const std::string& o : outside) ADD_FAILURE() << "with the back notice: " << o;
    t.drive->frames(90);

    g.total_squares = 20;
    g.moves = 24;
    ASSERT_TRUE(a.change_scene("scenes/ventanas/Perder"));
    for (int k = 0; k < 900 && !t.drive->find_visible("home"); ++k) t.drive->frames(1);
    ASSERT_NE(t.drive->find_visible("home"), nullptr);
    check("Perder");
    t.drive->back();
    t.drive->frames(2);
    outside.clear();
    collect_outside(a.root(), safe_rect(a), outside);
    for (const std::string& o : outside) ADD_FAILURE() << "with the back notice on the results: " << o;
    t.drive->frames(90);

    // A screen that names no place for the notice: it keeps to the bottom, above the home
    // indicator.
    a.register_layout("bare", [](App&) -> std::unique_ptr<Element> { return std::make_unique<ColorRect>("bare", Color::hex("ffffff")); });
    ASSERT_TRUE(a.change_scene("bare"));
    t.drive->frames(2);
    t.drive->back();
    t.drive->frames(2);
    outside.clear();
    collect_outside(a.root(), safe_rect(a), outside);
    EXPECT_NE(t.drive->find_visible("aviso"), nullptr);
    for (const std::string& o : outside) ADD_FAILURE() << "with the back notice on a bare screen: " << o;
  }
}
