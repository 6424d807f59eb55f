// The element tree: lifecycle order, deferred removal, signals that die with either
// side, draw order and tints in the draw list, and geometry under scaled parents.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app.hpp"
#include "engine/core/animator.hpp"
#include "engine/core/signal.hpp"
#include "engine/core/timer.hpp"
#include "engine/widgets/button.hpp"
#include "engine/widgets/label.hpp"
#include "engine/widgets/sprite.hpp"
#include "support/harness.hpp"

using namespace engine;
using testing_support::TestApp;

namespace {

using Log = std::vector<std::string>;

// Records its lifecycle calls into a shared log; hooks let a test act inside them.
class Probe : public Element {
 public:
  Probe(std::string name, Log* log) : Element(std::move(name)), log_(log) {}
  ~Probe() override {
    if (destroyed) *destroyed = true;
  }
  void entered() override {
    log_->push_back("enter " + name());
    if (on_enter) on_enter(*this);
  }
  void ready() override { log_->push_back("ready " + name()); }
  void process(double) override {
    log_->push_back("process " + name());
    if (on_process) on_process(*this);
  }
  void exited() override { log_->push_back("exit " + name()); }

  std::function<void(Probe&)> on_enter, on_process;
  bool* destroyed = nullptr;

 private:
  Log* log_;
};

Log with_prefix(const Log& log, const std::string& prefix) {
  Log out;
  for (const std::string& s : log)
    if (s.rfind(prefix, 0) == 0) out.push_back(s.substr(prefix.size()));
  return out;
}

// A{B{D}, C}, built off the tree so that adding it is one event.
std::unique_ptr<Probe> small_tree(Log& log) {
  auto a = std::make_unique<Probe>("A", &log);
  auto* b = a->add_child(std::make_unique<Probe>("B", &log));
  b->add_child(std::make_unique<Probe>("D", &log));
  a->add_child(std::make_unique<Probe>("C", &log));
  return a;
}

}  // namespace

// ------------------------------------------------------------------ lifecycle

TEST(ElementLifecycle, EnteredParentsFirstReadyChildrenFirstProcessParentFirst) {
  Log log;  // outlives the app: elements log their exit when it closes
  TestApp t;
  t.app->root().add_child(small_tree(log));
  EXPECT_EQ(with_prefix(log, "enter "), (Log{"A", "B", "D", "C"}));
  EXPECT_EQ(with_prefix(log, "ready "), (Log{"D", "B", "C", "A"}));
  EXPECT_TRUE(with_prefix(log, "process ").empty()) << "adding must not process";

  log.clear();
  t.app->step();
  EXPECT_EQ(with_prefix(log, "process "), (Log{"A", "B", "D", "C"}));
}

TEST(ElementLifecycle, NothingHappensOffTheTreeUntilItIsAdded) {
  Log log;  // outlives the app: elements log their exit when it closes
  TestApp t;
  auto tree = small_tree(log);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(tree->in_tree());
  EXPECT_FALSE(tree->is_ready());
  Probe* a = t.app->root().add_child(std::move(tree));
  EXPECT_TRUE(a->in_tree());
  EXPECT_TRUE(a->is_ready());
  EXPECT_EQ(a->host(), t.app.get());
}

TEST(ElementLifecycle, ReadyRunsOnceEvenWhenReAddedOrMoved) {
  Log log;  // outlives the app: elements log their exit when it closes
  TestApp t;
  Probe* a = t.app->root().add_child(small_tree(log));
  auto* other = t.app->root().add_child(std::make_unique<Element>("other"));

  // Out and back in: exits (children first) and enters again, but is not made ready again.
  log.clear();
  std::unique_ptr<Element> out = t.app->root().take_child(a);
  ASSERT_TRUE(out);
  EXPECT_FALSE(a->in_tree());
  EXPECT_EQ(with_prefix(log, "exit "), (Log{"D", "B", "C", "A"}));
  t.app->root().add_child(std::move(out));
  EXPECT_EQ(with_prefix(log, "enter "), (Log{"A", "B", "D", "C"}));

  // Moved under another parent.
  other->adopt(a->find_child("B"));
  EXPECT_EQ(other->find_child("B", false)->parent(), other);
  EXPECT_EQ(a->find_child("B"), nullptr);
  EXPECT_TRUE(with_prefix(log, "ready ").empty()) << "ready() must run once in an element's life";
}

TEST(ElementLifecycle, ChildAddedInsideEnteredIsEnteredAndReadiedOnce) {
  Log log;  // outlives the app: elements log their exit when it closes
  TestApp t;
  auto p = std::make_unique<Probe>("P", &log);
  p->on_enter = [&log](Probe& self) {
    if (!self.find_child("late", false)) self.add_child(std::make_unique<Probe>("late", &log));
  };
  t.app->root().add_child(std::move(p));
  EXPECT_EQ(with_prefix(log, "enter "), (Log{"P", "late"}));
  EXPECT_EQ(with_prefix(log, "ready "), (Log{"late", "P"}));
}

namespace {

// A host of a tree that is no App: its own clock, a list of what it is asked to do.
struct BareHost : TreeHost {
  double now() const override { return clock; }
  void keep_awake() override { ++awake; }
  void defer_free(Element* e) override { to_free.push_back(e); }
  void forget(Element* e) override { forgotten.push_back(e); }
  AudioService& audio() override { return platform->audio(); }

  std::unique_ptr<Platform> platform = testing_support::make_test_platform();
  double clock = 0;
  int awake = 0;
  std::vector<Element*> to_free, forgotten;
};

}  // namespace

// The core runs a tree for any host: the clock its timers and animations read, removal at
// the host's frame end, and the host told of everything that leaves.
TEST(ElementTree, RunsOnAHostThatIsNoApp) {
  BareHost host;
  Element root("root");
  root.attach_root(&host);
  auto* timer = root.add_child(std::make_unique<Timer>());
  auto* anim = root.add_child(std::make_unique<Animator>());
  auto* moved = root.add_child(std::make_unique<Element>("moved"));
  EXPECT_EQ(moved->host(), &host);
  int timeouts = 0;
  timer->timeout.connect([&] { ++timeouts; });
  host.clock = 10;
  timer->start(0.5);
  anim->animate(moved, Property::position, Vec2{0, 0}, Vec2{100, 0}, 1.0);
  anim->start();
  EXPECT_GT(host.awake, 0) << "something moves: the host keeps its loop awake";
  host.clock = 10.5;
  timer->process(0);
  anim->process(0);
  EXPECT_EQ(timeouts, 1) << "half a second on the host's clock";
  EXPECT_FLOAT_EQ(moved->position().x, 50.0f);

  moved->queue_free();
  EXPECT_EQ(host.to_free, std::vector<Element*>{moved}) << "removal waits for the host's frame end";
  EXPECT_EQ(moved->parent(), &root);
  std::unique_ptr<Element> gone = root.take_child(moved);
  EXPECT_EQ(host.forgotten, std::vector<Element*>{moved});
  EXPECT_FALSE(gone->in_tree());
}

TEST(ElementTree, PathsAndNames) {
  Element root("root");
  auto* a = root.add_child(std::make_unique<Element>("A"));
  auto* b = a->add_child(std::make_unique<Element>("B"));
  auto* c = root.add_child(std::make_unique<Element>("C"));
  auto* deep = b->add_child(std::make_unique<Element>("C"));  // same name, deeper
  struct Case { const Element* from; const char* path; const Element* want; };
  const Case cases[] = {
      {&root, "A/B", b},   {&root, "A/B/C", deep}, {b, "../../C", c}, {b, "..", a},
      {&root, "A/./B", b}, {&root, "A/X", nullptr}, {&root, "B", nullptr}, {&root, "", &root},
  };
  for (const Case& k : cases) EXPECT_EQ(k.from->get(k.path), k.want) << k.path;
  EXPECT_EQ(root.find_child("C"), c) << "a direct child wins over a deeper one";
  EXPECT_EQ(root.find_child("B"), b);
  EXPECT_EQ(root.find_child("B", false), nullptr);
  EXPECT_EQ(b->index_in_parent(), 0u);
  EXPECT_EQ(c->index_in_parent(), 1u);
}

// ------------------------------------------------------------------ deferred removal

TEST(ElementRemoval, ButtonFreeingItselfInItsHandlerLivesToTheEndOfTheFrame) {
  Log log;  // outlives the app: elements log their exit when it closes
  TestApp t;
  auto* screen = t.app->root().add_child(std::make_unique<Element>("screen"));
  auto* b = screen->add_child(std::make_unique<Button>("b", "rect"));
  b->set_position({100, 100});
  b->set_size({200, 100});
  bool gone = false;
  auto* watcher = screen->add_child(std::make_unique<Probe>("watcher", &log));
  // A later element in the same frame still finds the button in the tree.
  bool seen_during_frame = false;
  watcher->on_process = [&](Probe& self) {
    if (!gone) seen_during_frame = self.parent()->find_child("b", false) != nullptr;
  };
  // Count how often the button's handlers run and whether the button is intact inside them.
  int activations = 0;
  std::string name_inside;
  b->activated.connect([&, b] {
    ++activations;
    b->queue_free();
    name_inside = b->name();  // still alive right after asking to be removed
  });
  // Track destruction through the signal every element raises as it goes.
  b->exiting.connect([&] { gone = true; });

  t.drive->press({150, 150});
  t.app->push_input({InputEvent::Type::pointer_release, {150, 150}});
  t.app->step();  // the release frame: handler runs, removal at its end
  EXPECT_EQ(activations, 1);
  EXPECT_EQ(name_inside, "b");
  EXPECT_TRUE(seen_during_frame) << "removal must wait for the end of the frame";
  EXPECT_TRUE(gone);
  EXPECT_EQ(screen->find_child("b"), nullptr);

  // Where the button was, nothing answers any more.
  t.drive->press({150, 150});
  t.drive->release({150, 150});
  EXPECT_EQ(activations, 1);
}

TEST(ElementRemoval, QueuedElementIsSkippedForTheRestOfTheFrameAndDestroyedAfter) {
  Log log;  // outlives the app: elements log their exit when it closes
  TestApp t;
  bool destroyed = false;
  auto* first = t.app->root().add_child(std::make_unique<Probe>("first", &log));
  auto* victim = t.app->root().add_child(std::make_unique<Probe>("victim", &log));
  victim->add_child(std::make_unique<Probe>("victim_kid", &log));
  victim->destroyed = &destroyed;
  first->on_process = [victim](Probe&) { victim->queue_free(); };
  t.app->step();
  EXPECT_TRUE(destroyed);
  Log processed = with_prefix(log, "process ");
  EXPECT_EQ(processed, (Log{"first"})) << "a queued element and its children are not processed";
  EXPECT_EQ(with_prefix(log, "exit "), (Log{"victim_kid", "victim"}));
}

TEST(ElementRemoval, QueueFreeTwiceAndParentWithChildQueuedTogether) {
  Log log;  // outlives the app: elements log their exit when it closes
  TestApp t;
  bool parent_gone = false, child_gone = false;
  auto* p = t.app->root().add_child(std::make_unique<Probe>("p", &log));
  auto* c = p->add_child(std::make_unique<Probe>("c", &log));
  p->destroyed = &parent_gone;
  c->destroyed = &child_gone;
  c->queue_free();
  p->queue_free();
  p->queue_free();
  t.app->step();
  EXPECT_TRUE(parent_gone);
  EXPECT_TRUE(child_gone);
  EXPECT_EQ(t.app->root().find_child("p"), nullptr);
  t.app->step();  // nothing dangling left in the removal list
}

TEST(ElementRemoval, OffTheTreeQueueFreeRemovesAtOnce) {
  Element parent("parent");
  auto* kid = parent.add_child(std::make_unique<Element>("kid"));
  kid->queue_free();
  EXPECT_TRUE(parent.children().empty());
}

// ------------------------------------------------------------------ signals

namespace {
struct Owner : Trackable {};
}  // namespace

TEST(Signals, ConnectionDiesWithItsOwner) {
  Signal<int> sig;
  int sum = 0;
  auto owner = std::make_unique<Owner>();
  sig.connect(owner.get(), [&](int v) { sum += v; });
  sig.connect([&](int v) { sum += 100 * v; });
  sig.emit(1);
  EXPECT_EQ(sum, 101);
  owner.reset();
  EXPECT_EQ(sig.size(), 1u);
  sig.emit(1);
  EXPECT_EQ(sum, 201);
}

TEST(Signals, OwnerOutlivesTheSignal) {
  Owner owner;
  int calls = 0;
  {
    Signal<> sig;
    sig.connect(&owner, [&] { ++calls; });
    sig.emit();
  }
  // The owner's destructor must not reach into the dead signal (ASan builds catch it).
  EXPECT_EQ(calls, 1);
}

TEST(Signals, CallbackCutDuringEmissionDoesNotRunButOneAddedWaits) {
  Signal<> sig;
  Log log;
  auto second_owner = std::make_unique<Owner>();
  sig.connect([&] {
    log.push_back("first");
    second_owner.reset();
    sig.connect([&] { log.push_back("added"); });
  });
  sig.connect(second_owner.get(), [&] { log.push_back("second"); });
  sig.emit();
  EXPECT_EQ(log, (Log{"first"}));
  sig.emit();
  EXPECT_EQ(log, (Log{"first", "first", "added"}));
}

TEST(Signals, CallbackMayDisconnectItself) {
  Signal<> sig;
  int calls = 0, id = 0;
  id = sig.connect([&] {
    ++calls;
    sig.disconnect(id);
  });
  sig.emit();
  sig.emit();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(sig.size(), 0u);
}

TEST(Signals, RemovedElementsConnectionToAProcessWideSignalIsCut) {
  TestApp t;
  auto* e = t.app->root().add_child(std::make_unique<Element>("listener"));
  int calls = 0;
  t.app->window_resized.connect(e, [&](Vec2) { ++calls; });
  e->queue_free();
  t.app->step();
  t.drive->resize(1280, 1280);
  EXPECT_EQ(calls, 0);
}

TEST(Signals, ElementDyingBeforeItsListenerLeavesNoDanglingLink) {
  TestApp t;
  auto* b = t.app->root().add_child(std::make_unique<Button>("b"));
  auto* listener = t.app->root().add_child(std::make_unique<Element>("listener"));
  int calls = 0;
  b->activated.connect(listener, [&] { ++calls; });
  b->queue_free();
  t.app->step();
  listener->queue_free();  // its destructor would cut a link into the dead button's signal
  t.app->step();
  EXPECT_EQ(calls, 0);
}

// ------------------------------------------------------------------ draw order and tints

namespace {

// Sprites named by their texture, so the draw list reads as names.
Sprite* sprite(Element& parent, const std::string& name, Rect r = {{0, 0}, {10, 10}}) {
  auto* s = parent.add_child(std::make_unique<Sprite>(name, "tex-" + name));
  s->set_position(r.pos);
  s->set_size(r.size);
  return s;
}

std::vector<std::string> draw_names(const App& app) {
  DrawList list;
  app.build_draw_list(list);
  std::vector<std::string> out;
  for (const DrawCmd& c : list.cmds)
    if (c.texture.rfind("tex-", 0) == 0) out.push_back(c.texture.substr(4));
  return out;
}

const DrawCmd* find_cmd(const DrawList& list, const std::string& name) {
  for (const DrawCmd& c : list.cmds)
    if (c.texture == "tex-" + name) return &c;
  return nullptr;
}

}  // namespace

TEST(DrawOrder, SiblingAddedAfterDrawsDirectlyAfterTheWholeSubtree) {
  TestApp t;
  auto* s = t.app->root().add_child(std::make_unique<Element>("screen"));
  auto* a = sprite(*s, "A");
  sprite(*a, "A1");
  sprite(*s, "B");
  auto* n = a->add_sibling_after(std::make_unique<Sprite>("N", "tex-N"));
  EXPECT_EQ(n->parent(), s);
  EXPECT_EQ(n->index_in_parent(), 1u);
  EXPECT_TRUE(n->in_tree());
  EXPECT_EQ(draw_names(*t.app), (std::vector<std::string>{"A", "A1", "N", "B"}));

  // Without a parent there is nowhere to insert: no pointer to a sibling that never lived.
  Sprite lone("lone");
  EXPECT_EQ(lone.add_sibling_after(std::make_unique<Sprite>("x")), nullptr);
}

TEST(DrawOrder, ZIsRelativeToTheParent) {
  struct Case {
    const char* what;
    int parent_z, child_z, sibling_z;
    std::vector<std::string> want;
  };
  const Case cases[] = {
      {"tree order", 0, 0, 0, {"P", "C", "Q"}},
      {"child z 100 over the parent's later sibling", 0, 100, 0, {"P", "Q", "C"}},
      {"child z 100 over a sibling at 50", 0, 100, 50, {"P", "Q", "C"}},
      {"sibling at 150 over child at 100", 0, 100, 150, {"P", "C", "Q"}},
      {"parent's z carries its child", 10, 0, 5, {"Q", "P", "C"}},
      {"negative child z under its parent", 0, -1, 0, {"C", "P", "Q"}},
      {"parent's z adds to the child's", 60, -20, 50, {"C", "Q", "P"}},
  };
  for (const Case& k : cases) {
    TestApp t;
    auto* s = t.app->root().add_child(std::make_unique<Element>("screen"));
    auto* p = sprite(*s, "P");
    auto* c = sprite(*p, "C");
    auto* q = sprite(*s, "Q");
    p->set_z(k.parent_z);
    c->set_z(k.child_z);
    q->set_z(k.sibling_z);
    EXPECT_EQ(c->effective_z(), k.parent_z + k.child_z) << k.what;
    EXPECT_EQ(draw_names(*t.app), k.want) << k.what;
  }
}

TEST(DrawOrder, HiddenElementHidesItsSubtreeAndLayersDrawAboveScreens) {
  TestApp t;
  // The layer comes first in tree order and has the lowest z, still it draws on top.
  auto* layer = t.app->root().add_child(std::make_unique<Layer>("overlay", 10));
  auto* s = t.app->root().add_child(std::make_unique<Element>("screen"));
  auto* top = sprite(*layer, "top");
  top->set_z(-50);
  auto* h = sprite(*s, "H");
  sprite(*h, "H1");
  auto* v = sprite(*s, "V");
  v->set_z(1000);
  h->hide();
  EXPECT_EQ(draw_names(*t.app), (std::vector<std::string>{"V", "top"}));
  h->show();
  EXPECT_EQ(draw_names(*t.app), (std::vector<std::string>{"H", "H1", "V", "top"}));
}

TEST(Tints, OwnTintColoursTheElementAloneTintColoursTheSubtreeBothMultiply) {
  TestApp t;
  auto* s = t.app->root().add_child(std::make_unique<Element>("screen"));
  auto* p = sprite(*s, "P");
  auto* c = sprite(*p, "C");
  auto* g = sprite(*c, "G");
  const Color half{0.5f, 0.5f, 0.5f, 1}, red{1, 0, 0, 1}, blue_ish{0.5f, 0.25f, 1, 0.5f};
  p->set_self_modulate(red);
  p->set_modulate(half);
  c->set_self_modulate(blue_ish);
  c->set_modulate({1, 1, 0.5f, 1});
  DrawList list;
  t.app->build_draw_list(list);
  ASSERT_NE(find_cmd(list, "P"), nullptr);
  ASSERT_NE(find_cmd(list, "C"), nullptr);
  ASSERT_NE(find_cmd(list, "G"), nullptr);
  // P: its tint × its own tint.
  EXPECT_EQ(find_cmd(list, "P")->color, (Color{0.5f, 0, 0, 1}));
  // C: P's tint × C's tint × C's own tint; P's own tint does not reach it.
  EXPECT_EQ(find_cmd(list, "C")->color, (Color{0.25f, 0.125f, 0.25f, 0.5f}));
  // G: both tints above, no own tint of anyone else.
  EXPECT_EQ(find_cmd(list, "G")->color, (Color{0.5f, 0.5f, 0.25f, 1}));
  EXPECT_EQ(g->global_modulate(), (Color{0.5f, 0.5f, 0.25f, 1}));

  // A fully transparent tint removes the whole subtree from the list.
  p->set_modulate(colors::transparent);
  EXPECT_TRUE(draw_names(*t.app).empty());
  // A transparent own tint removes only the element itself.
  p->set_modulate(colors::white);
  p->set_self_modulate(colors::transparent);
  EXPECT_EQ(draw_names(*t.app), (std::vector<std::string>{"C", "G"}));
}

TEST(Tints, LabelMultipliesFontAndOutlineColours) {
  TestApp t;
  auto* s = t.app->root().add_child(std::make_unique<Element>("screen"));
  Font* f = t.app->make_font(*s, 40);
  s->set_modulate({0.5f, 1, 1, 1});
  auto* l = s->add_child(std::make_unique<Label>("l", f, "hi"));
  l->set_size({200, 50});
  l->set_self_modulate({1, 0.5f, 1, 1});
  l->set_font_color({1, 1, 0.5f, 1});
  l->set_outline_color({0, 0, 1, 1});
  DrawList list;
  t.app->build_draw_list(list);
  ASSERT_EQ(list.cmds.size(), 1u);
  EXPECT_EQ(list.cmds[0].kind, DrawCmd::Kind::text);
  EXPECT_EQ(list.cmds[0].color, (Color{0.5f, 0.5f, 0.5f, 1}));
  EXPECT_EQ(list.cmds[0].outline, (Color{0, 0, 1, 1}));
}

// ------------------------------------------------------------------ geometry

TEST(Geometry, ScaleAroundPivot) {
  struct Case {
    const char* what;
    Vec2 pos, size, scale, pivot;
    Rect want;
  };
  const Case cases[] = {
      {"no scale", {10, 20}, {100, 50}, {1, 1}, {0, 0}, {{10, 20}, {100, 50}}},
      {"double from the corner", {10, 20}, {100, 50}, {2, 2}, {0, 0}, {{10, 20}, {200, 100}}},
      {"half around the centre", {0, 0}, {100, 100}, {0.5f, 0.5f}, {50, 50}, {{25, 25}, {50, 50}}},
      {"double around the centre", {100, 100}, {100, 100}, {2, 2}, {50, 50}, {{50, 50}, {200, 200}}},
      {"wide only, pivot on the right", {0, 0}, {100, 10}, {0.5f, 1}, {100, 0}, {{50, 0}, {50, 10}}},
      {"zero scale at the centre", {0, 0}, {100, 100}, {0, 0}, {50, 50}, {{50, 50}, {0, 0}}},
  };
  for (const Case& k : cases) {
    Element e("e");
    e.set_position(k.pos);
    e.set_size(k.size);
    e.set_scale(k.scale);
    e.set_pivot(k.pivot);
    Rect r = e.global_rect();
    EXPECT_EQ(r.pos, k.want.pos) << k.what;
    EXPECT_EQ(r.size, k.want.size) << k.what;
  }
}

TEST(Geometry, GlobalPositionUnderScaledAndOffsetParents) {
  Element root("root");
  auto* outer = root.add_child(std::make_unique<Element>("outer"));
  outer->set_position({100, 50});
  outer->set_size({400, 400});
  outer->set_scale({2, 2});
  auto* inner = outer->add_child(std::make_unique<Element>("inner"));
  inner->set_position({10, 20});
  inner->set_size({100, 100});
  inner->set_scale({0.5f, 0.5f});
  inner->set_pivot({50, 50});
  auto* leaf = inner->add_child(std::make_unique<Element>("leaf"));
  leaf->set_position({40, 40});
  leaf->set_size({10, 10});

  // outer maps p -> (100,50) + 2p; inner maps p -> (10,20) + (50,50) - 0.5(50,50) + 0.5p.
  EXPECT_EQ(inner->global_position(), (Vec2{100 + 2 * 35.0f, 50 + 2 * 45.0f}));
  EXPECT_EQ(leaf->global_position(), (Vec2{170 + 40.0f, 140 + 40.0f}));
  EXPECT_EQ(leaf->global_rect().size, (Vec2{10, 10}));  // 2 × 0.5

  // Placing at a screen point and reading it back, at every depth, with and without pivot.
  struct Case { Element* e; Vec2 pivot; Vec2 at; };
  const Case cases[] = {
      {outer, {0, 0}, {0, 0}},      {outer, {200, 200}, {30, 70}}, {inner, {50, 50}, {300, 300}},
      {inner, {0, 0}, {-20, 5}},    {leaf, {0, 0}, {360, 640}},    {leaf, {5, 5}, {1, 2}},
  };
  for (const Case& k : cases) {
    k.e->set_pivot(k.pivot);
    k.e->set_global_position(k.at);
    Vec2 got = k.e->global_position();
    EXPECT_NEAR(got.x, k.at.x, 1e-3) << k.e->name();
    EXPECT_NEAR(got.y, k.at.y, 1e-3) << k.e->name();
  }
  // A known local position: 2 × local + (100,50) = (300,250) under outer at its old place.
  outer->set_pivot({0, 0});
  outer->set_global_position({100, 50});
  inner->set_pivot({0, 0});
  inner->set_global_position({300, 250});
  EXPECT_EQ(inner->position(), (Vec2{100, 100}));
}

TEST(Geometry, SetTopMovesOnlyTheTopEdge) {
  struct Case { float top; Vec2 want_pos, want_size; };
  const Case cases[] = {
      {150, {5, 150}, {50, 150}},  // lower: shorter
      {50, {5, 50}, {50, 250}},    // higher: taller
      {100, {5, 100}, {50, 200}},  // same: unchanged
  };
  for (const Case& k : cases) {
    Element e("e");
    e.set_position({5, 100});
    e.set_size({50, 200});
    e.set_top(k.top);
    EXPECT_EQ(e.position(), k.want_pos) << k.top;
    EXPECT_EQ(e.size(), k.want_size) << k.top;
    EXPECT_EQ(e.top(), k.top);
    EXPECT_EQ(e.position().y + e.size().y, 300.0f) << "the bottom edge stays";
  }
}

TEST(Geometry, ATopEdgeSetOnAnAnchoredElementMovesWithTheAnchor) {
  // Anchored at the top, the middle and the bottom of a parent that then grows by 400:
  // both edges move as the anchor does, and the element keeps the height it was given.
  for (float ay : {0.0f, 0.5f, 1.0f}) {
    SCOPED_TRACE(ay);
    Element parent("parent");
    parent.set_size({720, 1280});
    auto* e = parent.add_child(std::make_unique<Element>("e"));
    e->set_size({100, 100});
    e->set_anchor({0.5f, ay}, {0, 300 - 1180 * ay});
    const float top = e->top(), shift = 400 * ay;
    e->set_top(top + 5);
    parent.set_size({720, 1680});
    parent.apply_anchors();
    EXPECT_FLOAT_EQ(e->top(), top + 5 + shift);
    EXPECT_FLOAT_EQ(e->top() + e->size().y, top + 100 + shift);
    e->set_top(e->top() - 5);
    parent.set_size({720, 1280});
    parent.apply_anchors();
    EXPECT_FLOAT_EQ(e->top(), top);
    EXPECT_FLOAT_EQ(e->size().y, 100);
  }
}

TEST(Geometry, AnchorsFollowTheParentsSize) {
  Element parent("parent");
  parent.set_size({720, 1280});
  auto* e = parent.add_child(std::make_unique<Element>("e"));
  e->set_size({100, 40});
  e->set_anchor({0.5f, 1.0f}, {0, -20});
  EXPECT_EQ(e->position(), (Vec2{310, 1220}));
  parent.set_size({1280, 1280});
  parent.apply_anchors();
  EXPECT_EQ(e->position(), (Vec2{590, 1220}));
  e->clear_anchor();
  parent.set_size({720, 720});
  parent.apply_anchors();
  EXPECT_EQ(e->position(), (Vec2{590, 1220})) << "a cleared anchor leaves the element where it is";
}

TEST(ElementRemoval, ExitingIsRaisedOncePerLeaveAndOnDeathOnlyForNewWatchers) {
  TestApp t;
  int early = 0, late = 0;
  auto* e = t.app->root().add_child(std::make_unique<Element>("e"));
  e->exiting.connect([&] { ++early; });
  std::unique_ptr<Element> out = t.app->root().take_child(e);
  EXPECT_EQ(early, 1);
  t.app->root().add_child(std::move(out));
  e->queue_free();
  t.app->step();
  EXPECT_EQ(early, 2) << "once for each time it left, not again as it is destroyed";

  // Watched again after it left: the new watcher hears of its death.
  auto* f = t.app->root().add_child(std::make_unique<Element>("f"));
  std::unique_ptr<Element> kept = t.app->root().take_child(f);
  kept->exiting.connect([&] { ++late; });
  kept.reset();
  EXPECT_EQ(late, 1);

  // Never in a tree: its watchers hear of its death.
  int loose_calls = 0;
  {
    Element loose("loose");
    loose.exiting.connect([&] { ++loose_calls; });
  }
  EXPECT_EQ(loose_calls, 1);
}
