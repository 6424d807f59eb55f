// The menus: the main menu `Main`, the colour-set screen, the level selection `SubLevel`,
// and the look of the back-button guard's notice. Every screen keeps its content on one
// design-sized panel that stays centred in a larger window; the buttons sit inside it at
// fixed places, so the top edge a button remembers for its press feedback stays true
// whatever the window does.
#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "engine/core/animator.hpp"
#include "engine/core/easing.hpp"
#include "engine/widgets/label.hpp"
#include "engine/widgets/sprite.hpp"
#include "game/colors/colormap.hpp"
#include "game/layouts/paths.hpp"
#include "game/layouts/place.hpp"
#include "game/layouts/registry.hpp"
#include "game/levels/catalogue.hpp"
#include "game/menus/button.hpp"
#include "game/menus/color_level_button.hpp"
#include "game/menus/main_menu.hpp"
#include "game/menus/mute.hpp"
#include "game/menus/numeros.hpp"
#include "game/menus/star_badge.hpp"
#include "game/menus/sub_level.hpp"
#include "game/menus/timer_salir.hpp"
#include "game/pictures/textures.hpp"
#include "game/state/global.hpp"

namespace game::layouts {

using namespace engine;

namespace {

// The menus' own calm tones.
const Color kInk = Color::hex("7a6cb8");        // text on light ground
const Color kSoftInk = Color::hex("a99bd6");    // captions
const Color kIcon = Color::hex("9d8ee0");       // icons on white tiles
const Color kTileWhite = Color::hex("ffffff");

// A family's colour softened into a pastel tile colour.
Color pastel(const ColorFamily& fam, float toward_white) {
  return Color::hex(fam.font_color).lerp(colors::white, toward_white);
}

Container* content_panel(Element& root) {
  auto* c = root.add_child(std::make_unique<Container>("contenido"));
  place(c, {0, 0}, kDesignSize);
  return c;
}

Label* add_label(Element* parent, std::string name, Font* font, std::string text, Vec2 pos, Vec2 size, Color color) {
  auto* l = parent->add_child(std::make_unique<Label>(std::move(name), font, std::move(text)));
  l->set_position(pos);
  l->set_size(size);
  l->set_font_color(color);
  return l;
}

// Soft round shapes behind the content, so the ground is never a flat sheet.
void add_blobs(Element* panel, const std::array<const char*, 3>& tints) {
  const std::array<Rect, 3> spots{Rect{{-170, -150}, {480, 480}}, Rect{{470, 880}, {460, 460}}, Rect{{540, 260}, {260, 260}}};
  for (std::size_t i = 0; i < spots.size(); ++i) {
    auto* b = panel->add_child(std::make_unique<Sprite>("blob" + std::to_string(i), textures::kBlob));
    b->set_position(spots[i].pos);
    b->set_size(spots[i].size);
    b->set_self_modulate(Color::hex(tints[i]));
  }
}

// The way back: a white tile with a soft arrow, large enough for a thumb.
game::Button* add_volver(Element* panel, std::string to) {
  auto* b = panel->add_child(std::make_unique<game::Button>("volver", std::move(to), textures::kButtonTile));
  b->set_position({32, 44});
  b->set_size({112, 112});
  b->set_self_modulate(kTileWhite);
  auto* icon = b->add_child(std::make_unique<Sprite>("icon", textures::kIconBack));
  icon->set_position({18, 18});
  icon->set_size({76, 76});
  icon->set_self_modulate(kIcon);
  return b;
}

// Lowers a font until the text fits the width.
void fit(Font* font, std::string_view text, float width) {
  while (font->size() > 12 && font->text_width(text) > width) font->set_size(font->size() - 2);
}

std::unique_ptr<Element> build_main(App& a) {
  auto root = std::make_unique<Main>();
  root->set_size(kDesignSize);
  Element* panel = content_panel(*root);
  add_blobs(panel, {"efe8ff", "dff4ea", "ffe9ef"});

  const std::string title_text = "Velmo Pilvex";
  Font* title_font = a.make_font(*root, 104);
  fit(title_font, title_text, 640);
  // A pale copy a little lower gives the title a soft depth.
  auto* shadow = add_label(panel, "titulo_sombra", title_font, title_text, {40, 268}, {640, 150}, Color::hex("e4dbfb"));
  shadow->set_outline_color(Color::hex("e4dbfb"));
  shadow->set_outline_size(8);
  auto* title = add_label(panel, "titulo", title_font, title_text, {40, 260}, {640, 150}, Color::hex("a593ee"));
  title->set_outline_color(colors::white);
  title->set_outline_size(8);

  Font* small = a.make_font(*root, 32);
  add_label(panel, "lema", small, "fill every square with its colour", {40, 420}, {640, 50}, kSoftInk);

  // A string of pastel balls pops up one after another when the menu opens.
  auto* anim = root->add_child(std::make_unique<Animator>("Animator"));
  for (int i = 0; i < 7; ++i) {
    const ColorFamily* fam = color_family(family_of_level(i + 1));
    float x = 92.0f + 80.0f * static_cast<float>(i);
    float y = 560.0f + (i % 2 == 0 ? 0.0f : 26.0f);
    auto* ball = panel->add_child(std::make_unique<Sprite>("bola" + std::to_string(i + 1), textures::kBall));
    ball->set_size({64, 64});
    ball->set_position({x, y});
    ball->set_pivot_center();
    if (fam) ball->set_self_modulate(pastel(*fam, 0.55f));
    auto* shine = ball->add_child(std::make_unique<Sprite>("brillo", textures::kShine));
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

  auto* jugar = panel->add_child(std::make_unique<game::Button>("jugar", layouts::kColores, textures::kPlayTile));
  jugar->set_position({200, 730});
  jugar->set_size({320, 150});
  jugar->set_self_modulate(Color::hex("b9ead3"));
  auto* play = jugar->add_child(std::make_unique<Sprite>("icon", textures::kIconPlay));
  play->set_position({34, 33});
  play->set_size({84, 84});
  play->set_self_modulate(Color::hex("ffffff"));
  Font* big = a.make_font(*root, 60);
  auto* jl = add_label(jugar, "Label", big, "play", {112, 0}, {180, 150}, Color::hex("ffffff"));
  jl->set_outline_color(Color::hex("7cc4a4"));
  jl->set_outline_size(4);

  // The two toggles side by side: sound, and the numbers assist.
  auto* mute = panel->add_child(std::make_unique<Mute>());
  mute->set_position({232, 920});
  mute->set_size({112, 112});
  mute->set_self_modulate(kIcon);
  mute->tile_color = kTileWhite;
  auto* numeros = panel->add_child(make_numeros(a, 112));
  numeros->set_position({376, 920});
  return root;
}

std::unique_ptr<Element> build_colores(App& a) {
  auto root = std::make_unique<Colores>();
  root->set_size(kDesignSize);
  Element* panel = content_panel(*root);
  add_blobs(panel, {"f1ebff", "e3f3fb", "fff0e6"});
  add_volver(panel, layouts::kMain);

  Font* heading = a.make_font(*root, 56);
  add_label(panel, "titulo", heading, "colour sets", {160, 44}, {400, 112}, kInk);

  Font* number = a.make_font(*root, 112);
  Font* letters = a.make_font(*root, 76);
  Font* caption = a.make_font(*root, 32);

  const Vec2 tile{310, 220};
  for (std::size_t i = 0; i < kFamilies.size(); ++i) {
    const std::string key(kFamilies[i]);
    const ColorFamily* fam = color_family(key);
    float x = i % 2 == 0 ? 35.0f : 375.0f;
    float y = 196.0f + 252.0f * static_cast<float>(i / 2);
    auto* b = panel->add_child(std::make_unique<ColorLevelButton>(key));
    b->set_position({x, y});
    b->set_size(tile);

    if (key == "rainbow") {
      b->set_self_modulate(Color::hex("fffdf7"));
      auto* labels = b->add_child(std::make_unique<Container>("Labels"));
      labels->set_position({20, 30});
      labels->set_size({270, 120});
      // The letters sit side by side at their own widths, centred on the tile.
      const std::string word = "rainbow";
      fit(letters, word, 250);
      float x0 = (270 - letters->text_width(word)) / 2;
      for (int n = 1; n <= 7; ++n) {
        std::string letter = word.substr(static_cast<std::size_t>(n - 1), 1);
        float w = letters->text_width(letter);
        auto* l = add_label(labels, "Label" + std::to_string(n), letters, letter, {x0 - 4, 0}, {w + 8, 120}, colors::white);
        l->set_outline_size(4);
        x0 += w;
      }
      add_label(b, "nombre", caption, "every colour", {0, 156}, {310, 44}, kSoftInk);
    } else {
      if (fam) b->set_self_modulate(pastel(*fam, 0.72f));
      auto* l = add_label(b, "Label", number, "", {0, 18}, {310, 140}, colors::white);
      l->set_outline_size(4);
      Color ink = fam ? Color::hex(fam->font_outline_modulate).lerp(colors::white, 0.3f) : kInk;
      add_label(b, "nombre", caption, key, {0, 156}, {310, 44}, ink);
    }
    auto* star = b->add_child(make_star_badge(76));
    star->set_position({222, 8});
  }
  return root;
}

std::unique_ptr<Element> build_sublevel(App& a) {
  auto root = std::make_unique<SubLevel>();
  root->set_size(kDesignSize);
  Element* panel = content_panel(*root);
  add_blobs(panel, {"f1ebff", "e7f6ef", "fdeef6"});
  add_volver(panel, layouts::kColores);

  // The chosen set names the screen and tints its tiles; the screen itself colours the
  // title when it opens.
  std::string key;
  if (Global* g = global(a)) key = g->nivel_select.color;
  const ColorFamily* fam = color_family(key);

  auto* box = panel->add_child(std::make_unique<Container>("LevelBox"));
  box->set_position({30, 44});
  box->set_size({660, 1160});
  Font* heading = a.make_font(*root, 84);
  auto* title = add_label(box, "Label", heading, key.empty() ? "levels" : key, {130, 0}, {400, 112}, kInk);
  title->set_outline_size(4);
  Font* caption = a.make_font(*root, 30);
  add_label(box, "lema", caption, "pick a picture", {130, 112}, {400, 44}, kSoftInk);

  auto* filas = box->add_child(std::make_unique<Container>("Filas"));
  filas->set_position({0, 300});
  filas->set_size({660, 670});
  Font* number = a.make_font(*root, 50);
  const float side = 116, gap_x = 20, gap_y = 22;
  for (int r = 0; r < 5; ++r) {
    auto* fila = filas->add_child(std::make_unique<Container>("Fila" + std::to_string(r + 1)));
    fila->set_position({0, static_cast<float>(r) * (side + gap_y)});
    fila->set_size({660, side});
    for (int c = 0; c < 5; ++c) {
      auto* b = fila->add_child(std::make_unique<SubLevelButton>());
      b->set_position({static_cast<float>(c) * (side + gap_x), 0});
      b->set_size({side, side});
      Color ink = kInk;
      if (fam && key != "rainbow") {
        b->set_self_modulate(pastel(*fam, 0.74f));
        ink = Color::hex(fam->font_outline_modulate).lerp(colors::white, 0.2f);
      } else {
        // The rainbow set walks round the colour circle, one soft hue a level.
        Color hue = Color::from_hsv(static_cast<float>(r * 5 + c) / 25.0f, 1, 1);
        b->set_self_modulate(hue.lerp(colors::white, 0.76f));
      }
      auto* miniatura = b->add_child(std::make_unique<Miniatura>());
      miniatura->set_position({10, 10});
      miniatura->set_size({side - 20, side - 20});
      miniatura->hide();
      add_label(b, "Label", number, "", {0, 0}, {side, side}, ink);
      auto* star = b->add_child(make_star_badge(54));
      star->set_position({side - 40, -16});
    }
  }
  return root;
}

std::unique_ptr<Element> build_guard(App& a) {
  auto guard = std::make_unique<TimerSalir>();
  auto* layer = guard->add_child(std::make_unique<Layer>("capa", 100));
  auto* popup = layer->add_child(std::make_unique<Popup>("Popup"));
  popup->set_size({580, 116});
  popup->set_anchor({0.5f, 1.0f}, {0, -120});
  // A passing notice, not a dialog: taps go through to the screen below.
  popup->set_blocks_pointer(false);
  auto* shade = popup->add_child(std::make_unique<Sprite>("sombra", textures::kPill));
  shade->set_position({0, 7});
  shade->set_size({580, 116});
  shade->set_self_modulate(Color::hex("ddd3f5"));
  auto* face = popup->add_child(std::make_unique<Sprite>("fondo", textures::kPill));
  face->set_size({580, 116});
  face->set_self_modulate(Color::hex("fffcff"));
  Font* font = a.make_font(*guard, 34);
  add_label(popup, "aviso", font, guard->aviso_salir, {0, 0}, {580, 116}, kInk);
  return guard;
}

}  // namespace

void register_menu_layouts(App& app) {
  app.register_layout(layouts::kMain, build_main);
  app.register_layout(layouts::kColores, build_colores);
  app.register_layout(layouts::kSubLevel, build_sublevel);
  app.register_layout(layouts::kTimerSalir, build_guard);
}

}  // namespace game::layouts
