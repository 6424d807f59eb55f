// The menus: the main menu `MainMenu`, the colour-set screen `SetChoice`, the level choice `LevelChoice`,
// the gallery `Gallery`, the languages, and the look of the back-button guard's notice. Every screen keeps its
// content on one design-sized panel: the main menu's stays centred in a larger window, the
// choice screens' hugs the window's top, so their headers never float in a tall one. The
// buttons sit inside it at fixed places, one on the portrait design and one on the
// landscape one (see ui/arrangement.hpp), so the top edge a button remembers for its press
// feedback stays true whatever the window does. The soft round shapes of the ground keep
// to the window's corners.
#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/animator.hpp"
#include "engine/core/easing.hpp"
#include "engine/core/text_checks.hpp"
#include "engine/widgets/label.hpp"
#include "engine/widgets/sprite.hpp"
#include "game/colors/colormap.hpp"
#include "game/ui/paths.hpp"
#include "game/ui/place.hpp"
#include "game/layouts/menu_parts.hpp"
#include "game/layouts/registry.hpp"
#include "game/language/language.hpp"
#include "game/ui/inks.hpp"
#include "game/levels/catalogue.hpp"
#include "game/menus/button.hpp"
#include "game/menus/set_choice.hpp"
#include "game/menus/language_menu.hpp"
#include "game/menus/main_menu.hpp"
#include "game/menus/mute.hpp"
#include "game/menus/numbers_toggle.hpp"
#include "game/menus/star_badge.hpp"
#include "game/menus/level_choice.hpp"
#include "game/menus/exit_guard.hpp"
#include "game/menus/gallery.hpp"
#include "game/pictures/textures.hpp"
#include "game/state/global.hpp"
#include "game/ui/names.hpp"
#include "game/ui/texts.hpp"

namespace game::layouts {

using namespace engine;

namespace {

const Color kTileWhite = Color::hex("ffffff");

// A family's colour softened into a pastel tile colour.
Color pastel(const ColorFamily& fam, float toward_white) {
  return Color::hex(fam.font_color).lerp(colors::white, toward_white);
}

// The tile of a set's button: its pastel, paler still where the set's outline colour
// would not stand out from it (pink's), so the set's number reads by its outline.
Color set_tile(const ColorFamily& fam) {
  const Color outline = Color::hex(fam.font_outline_modulate);
  float mix = 0.72f;
  while (mix < 0.9f && contrast_ratio(outline, shaded(pastel(fam, mix), kTileShade)) < 3.05) mix += 0.02f;
  return pastel(fam, mix);
}

}  // namespace

Container* content_panel(Arrangement& arrange, Element& root, Panel where) {
  auto* c = root.add_child(std::make_unique<Container>(names::kContent));
  arrange.add(c, where == Panel::top ? Pin::top : Pin::centre, {{0, 0}, kDesignSize}, {{0, 0}, kLandscapeDesignSize});
  return c;
}

Label* add_label(Element* parent, std::string name, Font* font, std::string text, Vec2 pos, Vec2 size, Color color) {
  auto* l = parent->add_child(std::make_unique<Label>(std::move(name), font, std::move(text)));
  l->set_position(pos);
  l->set_size(size);
  l->set_font_color(color);
  return l;
}

// Soft round shapes behind the content, so the ground is never a flat sheet: one over the
// window's top-left corner, one over its bottom-right, a small one at its right edge.
void add_blobs(Element& root, const std::array<const char*, 3>& tints) {
  struct Spot {
    Vec2 anchor, offset;
    float size;
  };
  const std::array<Spot, 3> spots{Spot{{0, 0}, {-170, -150}, 480}, Spot{{1, 1}, {210, 60}, 460}, Spot{{1, 0}, {80, 260}, 260}};
  for (std::size_t i = 0; i < spots.size(); ++i) {
    auto* b = root.add_child(std::make_unique<Sprite>("blob" + std::to_string(i), textures::kBlob));
    b->set_size({spots[i].size, spots[i].size});
    b->set_anchor(spots[i].anchor, spots[i].offset);
    b->set_self_modulate(Color::hex(tints[i]));
  }
}

// The way back: a white tile with a soft arrow, large enough for a thumb.
game::Button* add_back_button(Arrangement& arrange, Element* panel, std::string to) {
  auto* b = panel->add_child(std::make_unique<game::Button>(names::kBackButton, std::move(to), textures::kButtonTile));
  arrange.add(b, Pin::inside, {{32, 44}, {112, 112}}, {{32, 24}, {112, 112}});
  b->set_self_modulate(kTileWhite);
  auto* icon = b->add_child(std::make_unique<Sprite>(names::kIcon, textures::kIconBack));
  icon->set_position({18, 18});
  icon->set_size({76, 76});
  icon->set_self_modulate(kIcon);
  return b;
}

// Lowers a font until the text fits the width.
void fit(Font* font, std::string_view text, float width) { font->shrink_to_fit(text, width, 12, 2); }

// Lowers a font shared by several labels until the widest of their texts fits the width.
void fit_all(Font* font, const std::vector<std::string>& texts, float width) {
  for (const std::string& t : texts) fit(font, t, width);
}

// The top of a screen reached from the main menu: its soft ground, the panel that hugs the
// window's top, the way back to the main menu and the screen's title.
Element* titled_panel(App& a, Arrangement& arrange, Element& root, const std::array<const char*, 3>& tints, const std::string& title) {
  root.set_size(kDesignSize);
  add_blobs(root, tints);
  Element* panel = content_panel(arrange, root, Panel::top);
  add_back_button(arrange, panel, layouts::kMain);
  Font* heading = a.make_font(root, 56);
  fit(heading, title, 400);
  arrange.add(add_label(panel, names::kTitle, heading, title, {}, {}, kInk), Pin::inside, {{160, 44}, {400, 112}},
              {{160, 24}, {400, 112}});
  return panel;
}

namespace {

// The main menu's top corners: at the left every star earned of the most the game can
// give ("41/600", filled in by MainMenu), at the right the way to the gallery; the same
// corners on both designs, clear of the title.
void add_progress_block(App& a, Arrangement& arrange, Element& panel) {
  auto* total = panel.add_child(std::make_unique<Sprite>(names::kStarsTotal, textures::kPill));
  arrange.add(total, Pin::inside, {{32, 70}, {236, 60}}, {{32, 50}, {236, 60}});
  total->set_self_modulate(kTileWhite);
  const Metal& gold = metal(3);
  auto* star = total->add_child(make_star(names::kStar, 40, Color::hex(gold.fill), Color::hex(gold.rim), 0.12f));
  star->set_position({16, 10});
  auto* count = add_label(total, names::kText, a.make_font(panel, 32), "", {64, 0}, {160, 60}, kInk);
  count->set_align(Align::left);

  auto* gallery = panel.add_child(std::make_unique<game::Button>(names::kGalleryButton, layouts::kGallery, textures::kButtonTile));
  arrange.add(gallery, Pin::inside, {{576, 44}, {112, 112}}, {{1136, 24}, {112, 112}});
  gallery->set_self_modulate(kTileWhite);
  auto* icon = gallery->add_child(std::make_unique<Sprite>(names::kIcon, textures::kIconGallery));
  icon->set_position({18, 18});
  icon->set_size({76, 76});
  icon->set_self_modulate(kIcon);
  const std::string caption = tr(a, texts::kGallery);
  Font* font = a.make_font(panel, 28);
  fit(font, caption, 160);
  arrange.add(add_label(&panel, names::kGalleryCaption, font, caption, {}, {}, kCaption), Pin::inside, {{552, 160}, {160, 40}},
              {{1112, 136}, {160, 40}});
}

// The game's name, with a pale copy behind it, and the line under it.
void add_title(App& a, Arrangement& arrange, Element& screen, Element& panel) {
  const std::string title_text = "Velmo Pilvex";
  Font* title_font = a.make_font(screen, 104);
  fit(title_font, title_text, 640);
  auto* title = add_label(&panel, names::kTitle, title_font, title_text, {}, {}, Color::hex("7a62dc"));
  arrange.add(title, Pin::inside, {{40, 190}, {640, 150}}, {{320, 40}, {640, 150}});
  title->set_outline_color(colors::white);
  title->set_outline_size(8);
  // A pale copy a little lower, behind it, gives the title a soft depth.
  auto* shadow = add_label(title, names::kTitleShade, title_font, title_text, {0, 8}, {640, 150}, Color::hex("e4dbfb"));
  shadow->set_outline_color(Color::hex("e4dbfb"));
  shadow->set_outline_size(8);
  shadow->set_z(-1);

  Font* small = a.make_font(screen, 32);
  // TRANSLATORS: the main menu's line under the game's name: what the game asks of the player.
  const std::string motto = tr(a, "fill every square with its colour");
  fit(small, motto, 640);
  arrange.add(add_label(&panel, names::kMotto, small, motto, {}, {}, kCaption), Pin::inside, {{40, 350}, {640, 50}},
              {{320, 196}, {640, 50}});
}

// A string of pastel balls pops up one after another when the menu opens.
void add_menu_balls(Arrangement& arrange, Element& screen, Element& panel) {
  auto* anim = screen.add_child(std::make_unique<Animator>(names::kAnimator));
  for (int i = 0; i < 7; ++i) {
    const ColorFamily* fam = color_family(family_of_set_row(i + 1));
    float x = 92.0f + 80.0f * static_cast<float>(i);
    float y = i % 2 == 0 ? 0.0f : 26.0f;
    auto* ball = panel.add_child(std::make_unique<Sprite>(names::kMenuBall + std::to_string(i + 1), textures::kBall));
    arrange.add(ball, Pin::inside, {{x, 470 + y}, {64, 64}}, {{x + 280, 272 + y}, {64, 64}});
    ball->set_pivot_center();
    if (fam) ball->set_self_modulate(pastel(*fam, 0.55f));
    auto* shine = ball->add_child(std::make_unique<Sprite>(names::kGlow, textures::kShine));
    shine->set_size({64, 64});
    // Each waits its turn at nothing, then settles at full size with a small bounce.
    float lead = 0.12f * static_cast<float>(i);
    double secs = 0.9 + lead;
    anim->animate_float(
        ball, [ball, lead, secs](float t) {
          float k = std::clamp((t * static_cast<float>(secs) - lead) / 0.9f, 0.0f, 1.0f);
          float s = static_cast<float>(engine::ease(Curve::bounce, Ease::out, k));
          ball->set_scale({s, s});
        },
        0, 1, secs, Curve::linear, Ease::in_out);
    ball->set_scale({0, 0});
  }
  anim->start();
}

// The big button to the colour sets: mint, with its sign and word in a deep tone of the mint.
void add_play_button(App& a, Arrangement& arrange, Element& screen, Element& panel) {
  const Color mint = Color::hex("b9ead3");
  const Color mint_ink = ink_on(mint, Color::hex("2fb07a"));
  auto* play_button = panel.add_child(std::make_unique<game::Button>(names::kPlayButton, layouts::kSetChoice, textures::kPlayTile));
  arrange.add(play_button, Pin::inside, {{200, 600}, {320, 150}}, {{96, 410}, {320, 150}});
  play_button->set_self_modulate(mint);
  auto* play = play_button->add_child(std::make_unique<Sprite>(names::kIcon, textures::kIconPlay));
  play->set_position({34, 33});
  play->set_size({84, 84});
  play->set_self_modulate(mint_ink);
  Font* big = a.make_font(screen, 60);
  // TRANSLATORS: the main menu's big button, to the colour sets.
  const std::string play_text = tr(a, "play");
  fit(big, play_text, 180);
  add_label(play_button, "Label", big, play_text, {112, 0}, {180, 150}, mint_ink);
}

// Three tiles side by side: sound, the numbers assist, and the way to the languages.
void add_tiles(App& a, Arrangement& arrange, Element& panel) {
  auto* mute = panel.add_child(std::make_unique<Mute>());
  arrange.add(mute, Pin::inside, {{160, 984}, {112, 112}}, {{800, 429}, {112, 112}});
  mute->set_self_modulate(kTileWhite);
  auto* speaker = mute->add_child(std::make_unique<Sprite>(names::kIcon, textures::kIconSoundOn));
  speaker->set_position({20, 20});
  speaker->set_size({72, 72});
  speaker->set_self_modulate(kIcon);
  auto* numbers_toggle = panel.add_child(make_numbers_toggle(a, 112));
  arrange.add(numbers_toggle, Pin::inside, {{304, 984}, {112, 112}}, {{936, 429}, {112, 112}});
  auto* language = panel.add_child(std::make_unique<game::Button>("language", layouts::kLanguages, textures::kButtonTile));
  arrange.add(language, Pin::inside, {{448, 984}, {112, 112}}, {{1072, 429}, {112, 112}});
  language->set_self_modulate(kTileWhite);
  auto* globe = language->add_child(std::make_unique<Sprite>(names::kIcon, textures::kIconLanguage));
  globe->set_position({16, 16});
  globe->set_size({80, 80});
  globe->set_self_modulate(kIcon);
}

// The main menu.
std::unique_ptr<Element> build_main(App& a) {
  auto root = std::make_unique<MainMenu>();
  root->set_size(kDesignSize);
  Arrangement& arrange = arrangement(a, *root);
  add_blobs(*root, {"efe8ff", "dff4ea", "ffe9ef"});
  Element* panel = content_panel(arrange, *root, Panel::centred);
  // Portrait: one column. Landscape: the title and the balls over one row of the play
  // button, the daily picture and the three tiles.
  add_title(a, arrange, *root, *panel);
  add_menu_balls(arrange, *root, *panel);
  add_play_button(a, arrange, *root, *panel);
  add_daily_entry(a, arrange, panel);
  add_tiles(a, arrange, *panel);
  arrange.add(add_notice_spot(panel, {}), Pin::inside, {{40, 1104}, {640, 72}}, {{320, 624}, {640, 72}});
  add_progress_block(a, arrange, *panel);
  return root;
}

// The languages, one tile a language in its own words, in a column under the title; the
// one spoken now on a lavender tile with a tick.
std::unique_ptr<Element> build_languages(App& a) {
  auto root = std::make_unique<LanguageMenu>();
  Arrangement& arrange = arrangement(a, *root);
  // TRANSLATORS: the title of the screen where the player picks a language.
  Element* panel = titled_panel(a, arrange, *root, {"f1ebff", "e3f3fb", "ffe9ef"}, tr(a, "language"));

  const Translator* spoken = translator(a);
  // One size for every name, the longest's, clear of the tick.
  const Vec2 tile{520, 86};
  Font* name = a.make_font(*root, 44);
  std::vector<std::string> names;
  for (const engine::Translation& lang : languages()) names.emplace_back(lang.name);
  fit_all(name, names, tile.x - 140);
  // Portrait: one column. Landscape: two, the first five languages in the first.
  float y = 186;
  int k = 0;
  for (const engine::Translation& lang : languages()) {
    const bool current = spoken && &spoken->language() == &lang;
    auto* b = panel->add_child(std::make_unique<LanguageButton>(lang));
    const Vec2 wide_at{k < 5 ? 100.0f : 660.0f, 150.0f + static_cast<float>(k % 5) * (tile.y + 12)};
    arrange.add(b, Pin::inside, {{100, y}, tile}, {wide_at, tile});
    ++k;
    b->set_self_modulate(current ? Color::hex("e9e1f5") : kTileWhite);
    add_label(b, names::kLabel, name, std::string(lang.name), {70, 0}, {tile.x - 140, tile.y}, kInk);
    auto* tick = b->add_child(std::make_unique<Sprite>(names::kTick, textures::kIconCheck));
    tick->set_position({tile.x - 70, 14});
    tick->set_size({58, 58});
    tick->set_self_modulate(kInk);
    tick->set_visible(current);
    y += tile.y + 12;
  }
  arrange.add(add_notice_spot(panel, {}), Pin::inside, {{40, 1086}, {640, 72}}, {{640, 624}, {600, 72}});
  return root;
}

// A set's stars of the most it can give, along the tile's foot under its name: a small
// gold star and "41/75" in a deep tone of the set's colour. A set all gold also wears a
// gold frame and says so; the button fills both in (SetButton::show_tally). Each as wide
// as the tile on either design.
void add_set_tally(App& a, Arrangement& arrange, Element& tile, Vec2 size, Vec2 wide_size, Color ground, Color hue) {
  auto* tally = tile.add_child(std::make_unique<Container>(names::kSetTally));
  arrange.add(tally, Pin::inside, {{0, 156}, {size.x, 38}}, {{0, 150}, {wide_size.x, 38}});
  const Metal& gold = metal(3);
  tally->add_child(make_star(names::kStar, 36, Color::hex(gold.fill), Color::hex(gold.rim), 0.14f));
  auto* count = add_label(tally, names::kText, a.make_font(tile, kTallyPx), "", {0, 0}, {200, 38}, ink_on(ground, hue));
  count->set_align(Align::left);
  auto* frame = tile.add_child(std::make_unique<Sprite>(names::kAllGold, textures::kGoldFrame));
  arrange.add(frame, Pin::inside, {{-6, -6}, size + Vec2{12, 12}}, {{-6, -6}, wide_size + Vec2{12, 12}});
  frame->set_self_modulate(Color::hex(gold.rim));
  frame->hide();
}

// Places a part of a colour set's tile on both designs: across the tile, each part keeps
// its place from the middle (at `y_wide` from the top on the wide one).
struct AcrossTile {
  Arrangement& arrange;
  Vec2 tile, wide_tile;
  void operator()(Element* e, Vec2 pos, Vec2 size, float y_wide) const {
    arrange.add(e, Pin::inside, {pos, size}, {{pos.x + (wide_tile.x - tile.x) / 2, y_wide}, size});
  }
};

// The fonts of the colour sets' tiles, and the rainbow's caption.
struct SetTileFonts {
  Font* number;
  Font* letters;
  Font* caption;  // shared: every tile's caption at one size
  std::string every_colour;
};

// The rainbow's tile: its name in white letters, and "every colour" under them.
void add_rainbow_face(App& a, SetButton& b, const SetTileFonts& fonts, const AcrossTile& across) {
  Font* letters = fonts.letters;
  const Color ground = Color::hex("fffdf7");
  b.set_self_modulate(ground);
  auto* labels = b.add_child(std::make_unique<Container>(names::kLetters));
  across(labels, {20, 12}, {270, 100}, 8);
  // The letters sit side by side at their own widths, centred on the tile (a space
  // keeps its width and shows nothing).
  const std::string word = colour_set_name(a, "rainbow");
  fit(letters, word, 250);
  float x0 = (270 - letters->text_width(word)) / 2;
  int n = 0;
  for (std::string_view letter : engine::utf8_characters(word)) {
    float w = letters->text_width(letter);
    if (letter != " ") {
      auto* l = add_label(labels, "Label" + std::to_string(++n), letters, std::string(letter), {x0 - 4, 0}, {w + 8, 100},
                          colors::white);
      l->set_outline_size(4);
    }
    x0 += w;
  }
  across(add_label(&b, names::kSetName, fonts.caption, fonts.every_colour, {}, {}, ink_on(ground, kCaption)), {0, 110}, {310, 44},
         104);
}

// Another set's tile: its number over its colour's name, on a tile of its colour.
void add_colour_face(App& a, SetButton& b, const std::string& key, const ColorFamily* fam, const SetTileFonts& fonts,
                     const AcrossTile& across) {
  const Color ground = fam ? set_tile(*fam) : kTileWhite;
  b.set_self_modulate(ground);
  auto* l = add_label(&b, names::kLabel, fonts.number, "", {}, {}, colors::white);
  l->set_outline_size(4);
  across(l, {0, 4}, {310, 104}, 0);
  across(add_label(&b, names::kSetName, fonts.caption, colour_set_name(a, key), {}, {},
                   ink_on(ground, fam ? Color::hex(fam->font_color) : kCaption)),
         {0, 110}, {310, 44}, 104);
}

std::unique_ptr<Element> build_set_choice(App& a) {
  auto root = std::make_unique<SetChoice>();
  Arrangement& arrange = arrangement(a, *root);
  // TRANSLATORS: the title of the screen of the eight sets of levels, each of its own colours.
  Element* panel = titled_panel(a, arrange, *root, {"f1ebff", "e3f3fb", "fff0e6"}, tr(a, "colour sets"));

  // The tiles' captions share one size: the rainbow's, and every other set's name.
  // TRANSLATORS: the caption of the rainbow set's button, where the other sets show their colour's name.
  const SetTileFonts fonts{a.make_font(*root, 96), a.make_font(*root, 72), a.make_font(*root, 32), tr(a, "every colour")};
  std::vector<std::string> captions{fonts.every_colour};
  for (std::string_view key : kFamilies)
    if (key != "rainbow") captions.push_back(colour_set_name(a, key));
  fit_all(fonts.caption, captions, 310);

  // Portrait: four rows of two that leave a band at the bottom for the back notice, above
  // a banner. Landscape: two rows of four, a little smaller, their contents kept centred.
  const Vec2 tile{310, 204}, wide_tile{288, 196};
  const AcrossTile across{arrange, tile, wide_tile};
  for (std::size_t i = 0; i < kFamilies.size(); ++i) {
    const std::string key(kFamilies[i]);
    const ColorFamily* fam = color_family(key);
    const Vec2 at{i % 2 == 0 ? 35.0f : 375.0f, 180.0f + 226.0f * static_cast<float>(i / 2)};
    const Vec2 wide_at{28.0f + 312.0f * static_cast<float>(i % 4), 160.0f + 220.0f * static_cast<float>(i / 4)};
    auto* b = panel->add_child(std::make_unique<SetButton>(key));
    arrange.add(b, Pin::inside, {at, tile}, {wide_at, wide_tile});

    if (key == "rainbow")
      add_rainbow_face(a, *b, fonts, across);
    else
      add_colour_face(a, *b, key, fam, fonts, across);
    // The set rating's row of star places in the tile's top corner, clear of the number.
    auto* star = b->add_child(make_star_badge(36));
    arrange.add(star, Pin::inside, {{tile.x - 3 * 36 - 8, 10}, star->size()}, {{wide_tile.x - 3 * 36 - 4, 6}, star->size()});
    add_set_tally(a, arrange, *b, tile, wide_tile, b->self_modulate(), fam ? Color::hex(fam->font_color) : kCaption);
  }
  arrange.add(add_notice_spot(panel, {}), Pin::inside, {{40, 1086}, {640, 72}}, {{320, 614}, {640, 72}});
  return root;
}

// The mark of the level to play next (LevelChoice shows it on one button): a frame round
// the tile in the ink of its number, and a play sign where a rated level shows its stars.
void add_next_mark(Element& tile, Color ink) {
  auto* mark = tile.add_child(std::make_unique<Container>(names::kNextLevel));
  mark->set_size(tile.size());
  auto* frame = mark->add_child(std::make_unique<Sprite>("frame", textures::kNextFrame));
  frame->set_position({-8, -8});
  frame->set_size(tile.size() + Vec2{16, 16});
  frame->set_self_modulate(ink);
  auto* play = mark->add_child(std::make_unique<Sprite>(names::kIcon, textures::kIconPlay));
  play->set_position({(tile.size().x - 34) / 2, tile.size().y - 38});
  play->set_size({34, 34});
  play->set_self_modulate(ink);
  mark->hide();
}

std::unique_ptr<Element> build_level_choice(App& a) {
  auto root = std::make_unique<LevelChoice>();
  root->set_size(kDesignSize);
  Arrangement& arrange = arrangement(a, *root);
  add_blobs(*root, {"f1ebff", "e7f6ef", "fdeef6"});
  Element* panel = content_panel(arrange, *root, Panel::top);
  add_back_button(arrange, panel, layouts::kSetChoice);

  // The chosen set names the screen and tints its tiles; the screen itself colours the
  // title when it opens.
  std::string key;
  if (Global* g = global(a)) key = g->selection.family;
  const ColorFamily* fam = color_family(key);

  // Portrait: the title over the rows of levels. Landscape: the title at the left, the rows
  // at the right.
  auto* box = panel->add_child(std::make_unique<Container>(names::kLevelBox));
  arrange.add(box, Pin::inside, {{30, 44}, {660, 1160}}, {{0, 0}, {1280, 720}});
  Font* heading = a.make_font(*root, 84);
  // TRANSLATORS: the title of the levels' screen where no colour set is chosen.
  const std::string title_text = key.empty() ? tr(a, "levels") : colour_set_name(a, key);
  fit(heading, title_text, 400);
  auto* title = add_label(box, names::kLabel, heading, title_text, {}, {}, kInk);
  arrange.add(title, Pin::inside, {{130, 0}, {400, 112}}, {{60, 200}, {440, 112}});
  title->set_outline_size(4);
  Font* caption = a.make_font(*root, 30);
  // TRANSLATORS: the caption under a colour set's name, over its 25 levels.
  const std::string caption_text = tr(a, "pick a picture");
  fit(caption, caption_text, 400);
  arrange.add(add_label(box, names::kMotto, caption, caption_text, {}, {}, kCaption), Pin::inside, {{130, 112}, {400, 44}},
              {{60, 312}, {440, 44}});

  auto* button_rows = box->add_child(std::make_unique<Container>(names::kButtonRows));
  arrange.add(button_rows, Pin::inside, {{0, 300}, {660, 670}}, {{580, 26}, {660, 670}});
  Font* number = a.make_font(*root, 50);
  const float side = 116, gap_x = 20, gap_y = 22;
  for (int r = 0; r < 5; ++r) {
    auto* button_row = button_rows->add_child(std::make_unique<Container>(names::kButtonRow + std::to_string(r + 1)));
    button_row->set_position({0, static_cast<float>(r) * (side + gap_y)});
    button_row->set_size({660, side});
    for (int c = 0; c < 5; ++c) {
      auto* b = button_row->add_child(std::make_unique<LevelButton>());
      b->set_position({static_cast<float>(c) * (side + gap_x), 0});
      b->set_size({side, side});
      // The rainbow set walks round the colour circle, one soft hue a level.
      const Color hue = fam && key != "rainbow" ? Color::hex(fam->font_color)
                                                : Color::from_hsv(static_cast<float>(r * 5 + c) / 25.0f, 1, 1);
      const Color ground = hue.lerp(colors::white, fam && key != "rainbow" ? 0.74f : 0.76f);
      b->set_self_modulate(ground);
      const Color ink = ink_on(ground, hue);
      // A rated level's picture stands above the row of its rating's stars.
      auto* thumbnail = b->add_child(std::make_unique<Thumbnail>());
      thumbnail->set_position({(side - 64) / 2, 8});
      thumbnail->set_size({64, 64});
      thumbnail->hide();
      add_label(b, names::kLabel, number, "", {0, 12}, {side, side - 20}, ink);
      // The rating's row of star places along the tile's foot, under the number.
      auto* star = b->add_child(make_star_badge(34));
      star->set_position({(side - 3 * 34) / 2, side - 38});
      add_next_mark(*b, ink);
    }
  }
  arrange.add(add_notice_spot(panel, {}), Pin::inside, {{40, 1060}, {640, 72}}, {{30, 520}, {500, 120}});
  return root;
}

// Portrait: the title, the count and the page's heading over three rows of three cards,
// the page buttons under them. Landscape: the title with the heading and the count beside
// it over two rows of cards, five and four, and the page buttons in the fifth place of the
// second row.
std::unique_ptr<Element> build_gallery(App& a) {
  auto root = std::make_unique<Gallery>();
  Arrangement& arrange = arrangement(a, *root);
  Element* panel = titled_panel(a, arrange, *root, {"f1ebff", "fff0e6", "e3f3fb"}, tr(a, texts::kGallery));
  arrange.add(add_label(panel, names::kGalleryCount, a.make_font(*root, 28), "", {}, {}, kCaption), Pin::inside,
              {{40, 156}, {640, 44}}, {{580, 86}, {660, 44}});
  arrange.add(add_label(panel, names::kGalleryHeading, a.make_font(*root, 44), "", {}, {}, kInk), Pin::inside,
              {{40, 210}, {640, 60}}, {{580, 26}, {660, 60}});
  arrange.add(add_notice_spot(panel, {}), Pin::inside, {{40, 206}, {640, 66}}, {{580, 28}, {660, 100}});

  // Nine cards: a picture over its name.
  auto* cards = panel->add_child(std::make_unique<Container>(names::kGalleryCards));
  arrange.add(cards, Pin::inside, {{40, 282}, {640, 760}}, {{100, 150}, {1080, 500}});
  for (int i = 0; i < kPicturesPerPage; ++i) {
    auto* card = cards->add_child(std::make_unique<Sprite>(names::kGalleryCard, textures::kCardPanel));
    const Vec2 size{200, 240};
    arrange.add(card, Pin::inside, {{220.0f * static_cast<float>(i % 3), 260.0f * static_cast<float>(i / 3)}, size},
                {{220.0f * static_cast<float>(i % 5), 260.0f * static_cast<float>(i / 5)}, size});
    card->set_self_modulate(kTileWhite);
    auto* view = card->add_child(std::make_unique<PictureView>(names::kGalleryPicture));
    view->set_position({20, 12});
    view->set_size({160, 160});
    view->set_self_modulate(kSilhouette);
    // The words under the picture, on one line or two (the gallery places them).
    Font* words = a.make_font(*card, kGalleryNamePx);
    add_label(card, names::kText, words, "", {0, kCardTextTop}, {200, kCardTextHeight}, kInk);
    add_label(card, names::kGallerySecondLine, words, "", {0, kCardTextTop + kCardTextHeight / 2}, {200, kCardTextHeight / 2}, kInk);
  }

  // The pages, turned from under the cards (landscape: from the place after the last card).
  auto page_button = [&](const char* name, const char* icon, Spot portrait, Spot landscape) {
    auto* b = panel->add_child(std::make_unique<game::Button>(name, "", textures::kButtonTile));
    arrange.add(b, Pin::inside, portrait, landscape);
    b->set_self_modulate(kTileWhite);
    auto* arrow = b->add_child(std::make_unique<Sprite>(names::kIcon, icon));
    arrange.add(arrow, Pin::inside, {{(portrait.size.x - 72) / 2, 16}, {72, 72}}, {{(landscape.size.x - 72) / 2, 16}, {72, 72}});
    arrow->set_self_modulate(kIcon);
  };
  const Vec2 fifth{100 + 4 * 220, 150 + 260};  // the second row's fifth place, landscape
  page_button(names::kPreviousPage, textures::kIconBack, {{40, 1058}, {150, 104}}, {fifth + Vec2{0, 106}, {96, 104}});
  arrange.add(add_label(panel, names::kGalleryPage, a.make_font(*root, 36), "", {}, {}, kCaption), Pin::inside,
              {{200, 1058}, {320, 104}}, {{fifth.x, fifth.y + 16}, {200, 80}});
  page_button(names::kNextPage, textures::kIconForward, {{530, 1058}, {150, 104}}, {fifth + Vec2{104, 106}, {96, 104}});
  return root;
}

std::unique_ptr<Element> build_guard(App& a) {
  auto guard = std::make_unique<ExitGuard>();
  auto* layer = guard->add_child(std::make_unique<Layer>(names::kLayer, 100));
  // Placed where the screen below leaves room (see ExitGuard).
  auto* popup = layer->add_child(std::make_unique<Popup>(names::kNoticePopup));
  const Vec2 size{640, 72};
  popup->set_size(size);
  // A passing notice, not a dialog: taps go through to the screen below.
  popup->set_blocks_pointer(false);
  auto* shade = popup->add_child(std::make_unique<Sprite>(names::kNoticeShade, textures::kPill));
  shade->set_position({0, 5});
  shade->set_size(size);
  shade->set_self_modulate(Color::hex("ddd3f5"));
  auto* face = popup->add_child(std::make_unique<Sprite>(names::kNoticeFace, textures::kPill));
  face->set_size(size);
  face->set_self_modulate(Color::hex("fffcff"));
  Font* font = a.make_font(*guard, kNoticePx);
  add_label(popup, names::kNotice, font, back_notice(BackFrom::back_key, true), {0, 0}, size, kInk);
  add_label(popup, names::kNoticeSecondLine, font, "", {0, 0}, size, kInk)->hide();
  return guard;
}

}  // namespace

void register_menu_layouts(App& app) {
  app.register_layout(layouts::kMain, build_main);
  app.register_layout(layouts::kSetChoice, build_set_choice);
  app.register_layout(layouts::kLevelChoice, build_level_choice);
  app.register_layout(layouts::kGallery, build_gallery);
  app.register_layout(layouts::kExitGuard, build_guard);
  app.register_layout(layouts::kLanguages, build_languages);
  register_daily_layouts(app);
}

}  // namespace game::layouts
