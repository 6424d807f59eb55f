// A screen's parts, bound once by their names when it is built: a part missing from its
// layout, or of another kind, is a fault that names it (never a behaviour silently off),
// and the screen goes on with a hidden stand-in in its place.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/parts.hpp"
#include "engine/widgets/label.hpp"
#include "engine/widgets/sprite.hpp"
#include "game/app/autoplay.hpp"
#include "game/flow/game.hpp"
#include "game/ui/paths.hpp"
#include "support/caught_faults.hpp"
#include "support/game_test.hpp"

using engine::Element;
using engine::Label;
using engine::Sprite;
using testing_support::CaughtFaults;
using testing_support::GameTest;

namespace {

bool said(const std::vector<std::string>& faults, const std::string& what) {
  for (const std::string& f : faults)
    if (f == what) return true;
  return false;
}

TEST(Parts, BindsByPathAndStandsInForAPartMissingOrOfAnotherKind) {
  // The tree is screen > a (Label) > b (Sprite), so "a/b" exists but is the wrong kind when a
  // Label is asked for.
  Element screen("screen");
  auto* label = screen.add_child(std::make_unique<Label>("a"));
  auto* sprite = label->add_child(std::make_unique<Sprite>("b"));
  {
    // The inner block ends this catcher before the cases below open their own, so their lists
    // start empty.
    CaughtFaults faults;
    EXPECT_EQ(&engine::bind_part<Label>(screen, "a"), label);
    EXPECT_EQ(&engine::bind_part<Sprite>(screen, "a/b"), sprite);
    EXPECT_EQ(engine::bind_optional_part<Sprite>(screen, "a/b"), sprite);
    EXPECT_EQ(engine::bind_optional_part<Label>(screen, "nowhere"), nullptr);  // optional: no fault
    EXPECT_TRUE(faults.said.empty());
  }
  struct Case {
    const char* path;
    bool optional;
    const char* fault;
  };
  // Optional forgives only absence: "nowhere" gave null without a fault above, but "a/b" asked for
  // as a Label is a fault with or without the flag.
  const Case cases[] = {
      {"nowhere", false, "'screen' has no element 'nowhere'"},
      {"a/nowhere", false, "'screen' has no element 'a/nowhere'"},
      {"a/b", false, "'screen' has an element 'a/b' of another kind than it needs"},
      {"a/b", true, "'screen' has an element 'a/b' of another kind than it needs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    CaughtFaults faults;
    const std::size_t before = screen.children().size();
    // bind_part returns a reference and bind_optional_part a pointer, so the address is taken to
    // check both in the same way.
    Label* part = c.optional ? engine::bind_optional_part<Label>(screen, c.path) : &engine::bind_part<Label>(screen, c.path);
    EXPECT_EQ(faults.said, std::vector<std::string>{c.fault});
    // The stand-in: a hidden label of the screen's own, there to be written to.
    ASSERT_NE(part, nullptr);
    // Both go through their common base, so that the addresses of two different element types can
    // be compared.
    EXPECT_NE(static_cast<Element*>(part), static_cast<Element*>(sprite));
    EXPECT_EQ(part->parent(), &screen);
    EXPECT_FALSE(part->visible());
    EXPECT_EQ(screen.children().size(), before + 1);
    part->set_text("still works");
    EXPECT_EQ(part->text(), "still works");
  }
}

// A layout of the game built as usual, then one element taken out or put back as a plain
// element of another kind, before the screen is ready.
enum class Change { removed, retyped };

// Returns null when the layout can't be built, the part isn't found, or the part is the root and
// so has no parent to be taken from. Callers must check for that, as a mistyped path would
// otherwise test nothing.
std::unique_ptr<Element> changed(engine::App& app, const char* layout, const std::string& part, Change change) {
  std::unique_ptr<Element> root = app.instance(layout);
  if (!root) return nullptr;
  Element* e = root->get(part);
  if (!e || !e->parent()) return nullptr;
  Element* parent = e->parent();
  // Copied before take_child, since e is not to be read once it has left its parent.
  const std::string name = e->name();
  parent->take_child(e);
  // The same name keeps the path resolving, so only the kind is wrong. The new element has no
  // children and goes after its siblings, so whatever lay below the old one is gone too.
  if (change == Change::retyped) parent->add_child(std::make_unique<Element>(name));
  return root;
}

struct ScreenParts : GameTest {};

TEST_F(ScreenParts, EveryScreenSaysWhichOfItsPartsItsLayoutLacks) {
  struct Case {
    const char* layout;
    const char* part;  // the element changed, from the layout's root
    Change change;
    const char* fault;
  };
  using game::layouts::kDailyScreen, game::layouts::kExitGuard, game::layouts::kGallery, game::layouts::kGame,
      game::layouts::kLanguages, game::layouts::kLevelChoice, game::layouts::kMain, game::layouts::kResultsScreen,
      game::layouts::kSetChoice;
  // The fault names the element that does the binding, with the path from there, which need not be
  // the layout's root. For "CPuntuacion/Marcador/movimientos" it is 'Marcador' that lacks
  // 'movimientos', while 'Game' itself lacks 'CPuntuacion/numeros'.
  const Case cases[] = {
      {kGame, "CTablero", Change::removed, "'Game' has no element 'CTablero'"},
      {kGame, "CPiezas", Change::retyped, "'Game' has an element 'CPiezas' of another kind than it needs"},
      {kGame, "CPuntuacion/Marcador/movimientos", Change::removed, "'Marcador' has no element 'movimientos'"},
      {kGame, "CPuntuacion/Marcador/puntuacion", Change::retyped, "'Marcador' has an element 'puntuacion' of another kind than it needs"},
      {kGame, "CPuntuacion/Marcador", Change::retyped, "'Game' has an element 'CPuntuacion/Marcador' of another kind than it needs"},
      {kGame, "CPuntuacion/SlotPoder2", Change::retyped,
       "'Game' has an element 'CPuntuacion/SlotPoder2' of another kind than it needs"},
      {kGame, "CPuntuacion/numeros", Change::removed, "'Game' has no element 'CPuntuacion/numeros'"},
      {kGame, "nombre_fin", Change::removed, "'Game' has no element 'nombre_fin'"},
      {kGame, "reveal", Change::retyped, "'Game' has an element 'reveal' of another kind than it needs"},
      {kGame, "power_up_tip/texto1_2", Change::removed, "'Game' has no element 'power_up_tip/texto1_2'"},
      {kGame, "numbers_offer/no_thanks", Change::removed, "'Game' has no element 'numbers_offer/no_thanks'"},
      {kGame, "Music", Change::removed, "'Game' has no element 'Music'"},
      {kGame, "Sound", Change::retyped, "'Game' has an element 'Sound' of another kind than it needs"},
      {kResultsScreen, "LevelBox/LabelNivel", Change::removed, "'Perder' has no element 'LevelBox/LabelNivel'"},
      {kResultsScreen, "LevelBox/puntos/progress_bar", Change::retyped,
       "'Perder' has an element 'LevelBox/puntos/progress_bar' of another kind than it needs"},
      {kResultsScreen, "LevelBox/Estrellas/Star1/oro", Change::removed, "'Perder' has no element 'LevelBox/Estrellas/Star1/oro'"},
      {kResultsScreen, "LevelBox/Estrellas/Star2/plata/efecto", Change::removed,
       "'Perder' has no element 'LevelBox/Estrellas/Star2/plata/efecto'"},
      {kResultsScreen, "Player", Change::removed, "'Perder' has no element 'Player'"},
      {kResultsScreen, "Botones/siguiente", Change::retyped, "'Perder' has an element 'Botones/siguiente' of another kind than it needs"},
      {kResultsScreen, "LevelBox/next_star", Change::removed, "'Perder' has no element 'LevelBox/next_star'"},
      {kResultsScreen, "set_complete/card/panel/hooray", Change::removed, "'Perder' has no element 'set_complete/card/panel/hooray'"},
      {kMain, "contenido/Mute", Change::removed, "'Main' has no element 'contenido/Mute'"},
      {kMain, "contenido/stars_total/texto", Change::removed, "'Main' has no element 'contenido/stars_total/texto'"},
      {kMain, "contenido/streak", Change::retyped, "'Main' has an element 'contenido/streak' of another kind than it needs"},
      {kSetChoice, "contenido/red/tally/texto", Change::removed, "'red' has no element 'tally/texto'"},
      {kSetChoice, "contenido/blue/star", Change::retyped, "'blue' has an element 'star' of another kind than it needs"},
      {kLevelChoice, "contenido/LevelBox/Filas", Change::removed, "'SubLevel' has no element 'contenido/LevelBox/Filas'"},
      {kLevelChoice, "contenido/LevelBox/Filas/Fila1/SubLevelButton/miniatura", Change::removed,
       "'SubLevelButton' has no element 'miniatura'"},
      {kGallery, "contenido/next_page", Change::removed, "'Gallery' has no element 'contenido/next_page'"},
      {kGallery, "contenido/cards/card/picture", Change::retyped, "'card' has an element 'picture' of another kind than it needs"},
      {kDailyScreen, "contenido/card/miniatura", Change::removed, "'Daily' has no element 'contenido/card/miniatura'"},
      {kDailyScreen, "contenido/copy_note", Change::removed, "'Daily' has no element 'contenido/copy_note'"},
      {kLanguages, "contenido/de/tick", Change::removed, "'de' has no element 'tick'"},
      {kExitGuard, "capa/Popup/aviso", Change::removed, "'timerSalir' has no element 'capa/Popup/aviso'"},
  };
  for (const Case& c : cases) {
    // The trace says "without" for retyped parts as well; the expected fault tells the two apart.
    SCOPED_TRACE(std::string(c.layout) + " without " + c.part);
    // Built before the catcher opens, so a fault raised while the layout is being made is not
    // mistaken for the one expected from binding.
    std::unique_ptr<Element> screen = changed(app(), c.layout, c.part, c.change);
    ASSERT_NE(screen, nullptr) << "the layout has no such element";
    CaughtFaults faults;
    Element* entered = app().root().add_child(std::move(screen));  // ready: its parts bound
    // Only membership is asked for, so further faults caused by the same change are allowed; the
    // first one is printed to help when the text differs.
    EXPECT_TRUE(said(faults.said, c.fault)) << (faults.said.empty() ? "no fault" : "first fault: " + faults.said.front());
    // The frame lets the queued removal happen before the next case adds its screen. The catcher
    // is still alive, so faults from that frame don't fail the test.
    entered->queue_free();
    drive().frames(1);
  }
}

// No CaughtFaults is opened here, because it would collect the faults that should fail the test.
TEST_F(ScreenParts, EveryScreenAsBuiltHasAllItsParts) {
  // The screens themselves: any fault fails this test (see support/faults.cpp).
  for (const char* layout : {game::layouts::kMain, game::layouts::kSetChoice, game::layouts::kLevelChoice, game::layouts::kGame,
                             game::layouts::kResultsScreen, game::layouts::kGallery, game::layouts::kDailyScreen,
                             game::layouts::kLanguages}) {
    SCOPED_TRACE(layout);
    open(layout, 2);
  }
}

TEST_F(ScreenParts, AGameWithoutItsMoveCounterIsStillPlayedToTheEnd) {
  // Registered as a layout of its own, so the damaged game is entered through change_scene like
  // any other screen.
  app().register_layout("test/game without moves", [](engine::App& a) {
    return changed(a, game::layouts::kGame, "CPuntuacion/Marcador/movimientos", Change::removed);
  });
  g().selection = {"red", 0, 1};
  // Kept to the end of the test, so the last count also covers the play and the move to the
  // results.
  CaughtFaults faults;
  ASSERT_TRUE(app().change_scene("test/game without moves"));
  drive().frames(1);
  EXPECT_EQ(faults.said, std::vector<std::string>{"'Marcador' has no element 'movimientos'"});
  const game::AutoplayResult r = game::autoplay(drive());
  EXPECT_TRUE(r.completed) << r.error;
  // Every drop counted, and the counter's stand-in written like the counter would be.
  const nlohmann::json s = t.state();
  // s is const, so these lookups insert nothing and need the keys to be present.
  EXPECT_EQ(s["game"]["movimientos"]["text"], std::to_string(g().moves));
  // Without this, a game that counted no moves could pass the comparison above with "0" on both
  // sides.
  EXPECT_GT(g().moves, 0);
  // The test doesn't change the scene itself: the finished game has to reach the results within
  // this time.
  drive().wait(5);
  EXPECT_EQ(app().current_scene_path(), game::layouts::kResultsScreen);
  EXPECT_EQ(faults.said.size(), 1u);
}

}  // namespace
