// The game screen: the score area on top (power-up slot and scoreboard), the picture's
// name, the 8 × 8 board, the 8 × 2 tray, and room for a banner at the bottom.
#include <memory>

#include "engine/core/animator.hpp"
#include "engine/widgets/label.hpp"
#include "engine/widgets/sound_player.hpp"
#include "engine/widgets/sprite.hpp"
#include "game/flow/game.hpp"
#include "game/flow/marcador.hpp"
#include "game/flow/poder.hpp"
#include "game/layouts/place.hpp"
#include "game/layouts/registry.hpp"
#include "game/menus/button.hpp"

namespace game::layouts {

using namespace engine;

void register_game_layouts(App& app) {
  app.register_layout("scenes/ventanas/Game", [](App& a) {
    auto root = std::make_unique<Game>();
    root->set_size(kDesignSize);

    auto* board_bg = root->add_child(std::make_unique<Sprite>("fondo_tablero", "panel:0.05"));
    place(board_bg, {28, 288}, {664, 664});
    board_bg->set_self_modulate(Color::hex("efe4f7"));
    auto* tray_bg = root->add_child(std::make_unique<Sprite>("fondo_piezas", "panel:0.12"));
    place(tray_bg, {28, 968}, {664, 184});
    tray_bg->set_self_modulate(Color::hex("e6f1f7"));

    auto* tablero = root->add_child(std::make_unique<Container>("CTablero"));
    place(tablero, {40, 300}, {640, 640});
    auto* piezas = root->add_child(std::make_unique<Container>("CPiezas"));
    place(piezas, {40, 980}, {640, 160});

    // A way back to the level choice, top left.
    auto* volver = root->add_child(std::make_unique<game::Button>("volver", "scenes/ventanas/nivel/SubLevel", "tile:0.3"));
    place(volver, {40, 85}, {100, 100});
    volver->set_self_modulate(Color::hex("e9e1f5"));
    auto* back_icon = volver->add_child(std::make_unique<Sprite>("icon", "icon:back"));
    back_icon->set_position({18, 18});
    back_icon->set_size({64, 64});
    back_icon->set_self_modulate(Color::hex("8a6fb8"));

    auto* score = root->add_child(std::make_unique<Container>("CPuntuacion"));
    place(score, {160, 60}, {520, 150});
    auto* slot = score->add_child(std::make_unique<SlotPoder>());
    slot->set_position({0, 10});
    slot->set_size({130, 130});
    slot->set_self_modulate(Color::hex("fff1c9"));
    auto* marcador = score->add_child(std::make_unique<Marcador>());
    marcador->set_position({145, 0});
    marcador->set_size({375, 150});
    marcador->set_self_modulate(Color::hex("ffffff"));
    Font* caption = a.make_font(*marcador, 26);
    Font* numbers = a.make_font(*marcador, 64);  // shared: both counters shrink together
    const char* captions[2] = {"moves", "score"};
    const char* names[2] = {"movimientos", "puntuacion"};
    for (int i = 0; i < 2; ++i) {
      float x = 15.0f + 180.0f * static_cast<float>(i);
      auto* cap = marcador->add_child(std::make_unique<Label>(std::string("caption_") + names[i], caption, captions[i]));
      cap->set_position({x, 16});
      cap->set_size({165, 34});
      cap->set_font_color(Color::hex("a99bc4"));
      auto* value = marcador->add_child(std::make_unique<Label>(names[i], numbers, "0"));
      value->set_position({x, 52});
      value->set_size({165, 84});
      value->set_font_color(Color::hex("6b5b95"));
    }

    Font* title = a.make_font(*root, 56);
    auto* nombre = root->add_child(std::make_unique<Label>("nombre_fin", title, "well done!"));
    place(nombre, {20, 214}, {680, 70});
    nombre->set_pivot_center();
    nombre->set_font_color(Color::hex("ffffff"));
    nombre->set_outline_color(Color::hex("8a6fb8"));
    nombre->set_outline_size(6);
    nombre->set_z(200);
    nombre->add_child(std::make_unique<Animator>("Animator"));

    auto* music = root->add_child(std::make_unique<SoundPlayer>("Music"));
    music->set_stream("resources/sounds/music.wav");
    music->set_loop(true);
    music->set_volume(0.6f);
    music->set_autoplay(true);
    root->add_child(std::make_unique<SoundPlayer>("Sound"));
    return root;
  });

  app.register_layout("scenes/poder/Ordenar_por_color", [](App&) {
    auto token = std::make_unique<BotonPoder>(PODERES::HUE_SORT);
    token->set_size({130, 130});
    token->set_texture("tile:0.3");
    token->set_self_modulate(Color::hex("fffaf0"));
    auto* icon = token->add_child(std::make_unique<Sprite>("icon", "icon:huesort"));
    icon->set_position({13, 13});
    icon->set_size({104, 104});
    token->add_child(std::make_unique<Animator>("Animator"));
    return token;
  });
}

}  // namespace game::layouts
