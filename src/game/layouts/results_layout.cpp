// The results screen: the level's name, its three stars (an empty outline in each place
// until its star is earned, then a filled star with a deep rim over a soft light), the
// efficiency bar with its percentage, and the three round-cornered buttons that appear
// at the end.
#include <memory>
#include <string>

#include "engine/core/animator.hpp"
#include "engine/widgets/label.hpp"
#include "engine/widgets/sound_player.hpp"
#include "engine/widgets/sprite.hpp"
#include "engine/widgets/trail_line.hpp"
#include "game/flow/results_screen.hpp"
#include "game/language/language.hpp"
#include "game/layouts/registry.hpp"
#include "game/menus/button.hpp"
#include "game/menus/star_badge.hpp"
#include "game/pictures/textures.hpp"
#include "game/ui/inks.hpp"
#include "game/ui/names.hpp"
#include "game/ui/paths.hpp"
#include "game/ui/arrangement.hpp"
#include "game/ui/place.hpp"
#include "game/ui/texts.hpp"

namespace game::layouts {

using namespace engine;

namespace {

struct StarSlot {
  const char* holder;
  const char* star;
  Vec2 pos;
  float size;
  int rating;
  const char* color;
};

// Growing from bronze to gold, standing on one line, so the rank reads at a glance.
constexpr StarSlot kSlots[] = {
    {"Star3", names::kBronze, {16, 96}, 165, 1, "e6a46e"},
    {"Star2", names::kSilver, {191, 71}, 190, 2, "bfcddd"},
    {"Star1", names::kGold, {391, 46}, 215, 3, "ffcf3f"},
};

void add_star(Element* holder, const StarSlot& slot) {
  auto* box = holder->add_child(std::make_unique<Container>(slot.holder));
  box->set_position(slot.pos);
  box->set_size({slot.size, slot.size});
  // The empty place of a star not earned yet: an outline only, so an earned star differs
  // from it by its fill, not just its colour. Behind an earned one, a warm light.
  auto* empty_star = box->add_child(std::make_unique<Sprite>(names::kEmptyStar, textures::star_outline(0.035f)));
  empty_star->set_size(box->size());
  empty_star->set_self_modulate(Color::hex("857aa3"));
  auto* glow = box->add_child(std::make_unique<Sprite>(names::kGlow, textures::kGlow));
  float spread = slot.size * 0.35f;
  glow->set_position({-spread, -spread});
  glow->set_size({slot.size + 2 * spread, slot.size + 2 * spread});
  glow->set_self_modulate(Color::hex(slot.color).lerp(colors::white, 0.45f).with_alpha(0.55f));
  glow->hide();
  auto* star = box->add_child(make_star(slot.star, slot.size, Color::hex(slot.color), Color::hex(metal(slot.rating).rim), 0.045f));
  star->hide();
  auto* flash = star->add_child(std::make_unique<Sprite>(names::kFlash, textures::kGlow));
  float grow = slot.size * 0.3f;
  flash->set_position({-grow / 2, -grow / 2});
  flash->set_size({slot.size + grow, slot.size + grow});
  flash->set_pivot_center();
  flash->set_modulate(colors::transparent);  // seen only while its effect runs
}

Button* add_nav_button(Element* holder, std::unique_ptr<Button> button, Vec2 pos, const char* tile,
                       const char* icon_texture, const char* icon_color) {
  auto* b = holder->add_child(std::move(button));
  b->set_position(pos);
  b->set_size({170, 170});
  b->set_pivot_center();
  b->set_self_modulate(Color::hex(tile));
  auto* icon = b->add_child(std::make_unique<Sprite>(names::kIcon, icon_texture));
  icon->set_position({32, 30});
  icon->set_size({106, 106});
  icon->set_self_modulate(Color::hex(icon_color));
  b->hide();
  return b;
}

// The card that celebrates a set finished on this screen (ResultsScreen fills in its
// words and shows it once): over a soft shade that takes the taps, a gold star in its
// light, the set named, and a button to go on.
void add_set_celebration(App& a, Arrangement& arrange, Element& root) {
  auto* layer = root.add_child(std::make_unique<Layer>(names::kSetCelebration, 40));
  layer->set_size(kDesignSize);
  auto* card = layer->add_child(std::make_unique<SetCelebration>());
  card->set_size(kDesignSize);
  card->set_anchor({0, 0});
  auto* shade = card->add_child(std::make_unique<ColorRect>(names::kShade, Color::hex("3a2f66").with_alpha(0.45f)));
  shade->set_size(kDesignSize);
  shade->set_anchor({0, 0});
  auto* panel = card->add_child(std::make_unique<Sprite>(names::kSetCelebrationPanel, textures::kBoxPanel));
  arrange.add(panel, Pin::centre, {{60, 330}, {600, 560}}, {{340, 80}, {600, 560}});
  panel->set_self_modulate(Color::hex("ffffff"));
  auto* glow = panel->add_child(std::make_unique<Sprite>(names::kGlow, textures::kGlow));
  glow->set_position({150, -20});
  glow->set_size({300, 300});
  glow->set_self_modulate(Color::hex("ffcf3f").lerp(colors::white, 0.45f).with_alpha(0.6f));
  auto* star = panel->add_child(make_star(names::kStar, 200, Color::hex("ffcf3f"), Color::hex(metal(3).rim), 0.045f));
  star->set_position({200, 30});
  star->set_pivot_center();
  auto* title = panel->add_child(std::make_unique<Label>(names::kTitle, a.make_font(*panel, 56), ""));
  title->set_position({20, 250});
  title->set_size({560, 80});
  title->set_font_color(kInk);
  const std::string words = tr(a, texts::kSetFinishedLine), cheer = tr(a, texts::kSetFinishedOk);
  auto* line = panel->add_child(std::make_unique<Label>(names::kText, a.make_font(*panel, 32), words));
  line->set_position({20, 330});
  line->set_size({560, 50});
  line->set_font_color(kCaption);
  line->font()->shrink_to_fit(words, line->size().x, kLineSmallestPx);
  auto* ok = panel->add_child(std::make_unique<Button>(names::kSetCelebrationOk, "", textures::kButtonTile));
  ok->set_position({170, 410});
  ok->set_size({260, 112});
  ok->set_self_modulate(Color::hex("fde2c8"));
  auto* ok_label = ok->add_child(std::make_unique<Label>(names::kText, a.make_font(*ok, 40), cheer));
  ok_label->set_size({260, 112});
  ok_label->font()->shrink_to_fit(cheer, ok_label->size().x - 24, kLineSmallestPx);
  ok_label->set_font_color(ink_on(Color::hex("fde2c8"), Color::hex("8f5420")));
  card->add_child(std::make_unique<Animator>(names::kAnimator));
  card->add_child(std::make_unique<SoundPlayer>(names::kSound));
}

// The level's name, over the stars.
void add_level_title(App& a, Arrangement& arrange, Element& screen, Element& box) {
  Font* title = a.make_font(screen, 84);
  auto* level_label = box.add_child(std::make_unique<Label>(names::kLevelTitle, title, ""));
  arrange.add(level_label, Pin::inside, {{0, 34}, {620, 112}}, {{0, 20}, {620, 112}});
  level_label->set_font_color(Color::hex("ffffff"));
  level_label->set_outline_color(Color::hex("8a6fb8"));
  level_label->set_outline_size(6);
}

// The efficiency: its caption, the bar and the percentage under it.
void add_efficiency(App& a, Arrangement& arrange, Element& screen, Element& box) {
  auto* efficiency_box = box.add_child(std::make_unique<Container>(names::kEfficiencyBox));
  // Landscape: the stars a little higher, so that the next star's line fits under the
  // percentage in the shorter box.
  arrange.add(efficiency_box, Pin::inside, {{60, 476}, {500, 186}}, {{60, 400}, {500, 186}});
  Font* caption = a.make_font(screen, 30);
  // TRANSLATORS: the caption over the results' bar: squares ÷ moves, in percent.
  const std::string caption_text = tr(a, "efficiency");
  caption->shrink_to_fit(caption_text, 500, 12);
  auto* cap = efficiency_box->add_child(std::make_unique<Label>("caption", caption, caption_text));
  cap->set_size({500, 40});
  cap->set_font_color(kCaption);
  auto* bar = efficiency_box->add_child(std::make_unique<ProgressBar>("progress_bar"));
  bar->set_position({0, 48});
  bar->set_size({500, 64});
  bar->set_background(Color::hex("efe8f6"));
  bar->set_fill(Color::hex("b9a6e8"));
  Font* pct_font = a.make_font(screen, 48);
  auto* pct = efficiency_box->add_child(std::make_unique<Label>(names::kPercent, pct_font, "0%"));
  pct->set_position({0, 118});
  pct->set_size({500, 68});
  pct->set_font_color(Color::hex("6b5b95"));
}

// The way home, the same level again and the next one; the back notice's place.
void add_buttons(Arrangement& arrange, Element& screen) {
  auto* buttons = screen.add_child(std::make_unique<Container>(names::kButtons));
  arrange.add(buttons, Pin::centre, {{65, 980}, {590, 170}}, {{690, 300}, {550, 170}});
  add_nav_button(buttons, std::make_unique<Button>(names::kHomeButton, layouts::kMain), {0, 0}, "cfe3fb", textures::kIconHome,
                 "3f64a0");
  auto* retry = add_nav_button(buttons, std::make_unique<Button>(names::kRetryButton, layouts::kGame), {210, 0}, "cdefd9",
                               textures::kIconRetry, "2f7352");
  auto* next = add_nav_button(buttons, std::make_unique<NextButton>(), {420, 0}, "fde2c8", textures::kIconNext, "8f5420");
  arrange.add(retry, Pin::inside, {{210, 0}, retry->size()}, {{190, 0}, retry->size()});
  arrange.add(next, Pin::inside, {{420, 0}, next->size()}, {{380, 0}, next->size()});
  // The back notice's place: above the box, where nothing is tapped (landscape: above the buttons).
  arrange.add(add_notice_spot(&screen, {}, {}), Pin::centre, {{40, 84}, {640, 72}}, {{690, 120}, {550, 110}});
}

// The box: the level's name, the stars, the efficiency, and what the next star needs.
void add_box(App& a, Arrangement& arrange, Element& screen) {
  auto& box = *screen.add_child(std::make_unique<Sprite>(names::kLevelBox, textures::kBoxPanel));
  arrange.add(&box, Pin::centre, {{50, 190}, {620, 740}}, {{40, 30}, {620, 660}});
  box.set_self_modulate(Color::hex("ffffff"));
  add_level_title(a, arrange, screen, box);
  auto* stars = box.add_child(std::make_unique<Container>(names::kStars));
  arrange.add(stars, Pin::inside, {{0, 160}, {620, 300}}, {{0, 112}, {620, 300}});
  for (const StarSlot& s : kSlots) add_star(stars, s);
  add_efficiency(a, arrange, screen, box);
  // What the next star needs, under the percentage, across the box.
  auto* next_star = box.add_child(std::make_unique<Label>(names::kNextStar, a.make_font(screen, 32), ""));
  arrange.add(next_star, Pin::inside, {{20, 670}, {580, 50}}, {{20, 598}, {580, 50}});
  next_star->set_font_color(kInk);
  next_star->hide();
}

// The results screen. Portrait: the box over the row of buttons. Landscape: the box at
// the left, the buttons at the right with the back notice's place above them.
std::unique_ptr<Element> build_results(App& a) {
  auto root = std::make_unique<ResultsScreen>();
  root->set_size(kDesignSize);
  Arrangement& arrange = arrangement(a, *root);
  add_box(a, arrange, *root);
  add_buttons(arrange, *root);
  root->add_child(std::make_unique<SoundPlayer>(names::kResultsPlayer));
  add_set_celebration(a, arrange, *root);
  return root;
}

}  // namespace

void register_results_layout(App& app) { app.register_layout(layouts::kResultsScreen, build_results); }

}  // namespace game::layouts
