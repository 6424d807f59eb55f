#include "game/flow/game.hpp"

#include <nlohmann/json.hpp>

#include "engine/app.hpp"
#include "engine/core/animator.hpp"
#include "engine/widgets/label.hpp"
#include "engine/widgets/sound_player.hpp"
#include "game/board/button_pieza_ball.hpp"
#include "game/board/cuadrado.hpp"
#include "game/flow/poder.hpp"
#include "game/levels/catalogue.hpp"
#include "game/state/global.hpp"

namespace game {

using engine::Vec2;

Game::Game() : engine::ColorRect("Game", engine::Color::hex("fbf3ea")) {}

void Game::ready() {
  engine::App& a = *app();
  Global* g = global(a);
  auto* nombre = find_as<engine::Label>("nombre_fin");
  if (nombre) nombre->hide();
  if (g) {
    g->movimientos = 0;
    g->puntuacion = 0;
  }

  // The level's record, or the default: a square in every cell, palette colours.
  Patron huecos;
  for (Hueco& h : huecos) h.tipo = Hueco::Tipo::cero;
  bool colorAleatorio = true;
  if (g)
    if (const LevelRecord* rec = find_level(g->nivel_select.color, g->nivel_select.subnivel)) {
      huecos = rec->huecos;
      colorAleatorio = rec->colorAleatorio;
      if (nombre) nombre->set_text(rec->nombre);
    }

  a.window_resized.connect(this, [this](Vec2) { resize(); });
  a.randomize();  // a new order of colours and groups every game
  Cuadrados.init(get("CTablero"), tablero_width, tablero_height, huecos, colorAleatorio);
  Pelotas.init(get("CPiezas"), piezas_width, piezas_height, Cuadrados);
  if (g) g->piezas_totales = static_cast<int>(Cuadrados.colores_cuadrados.size());
  init_poderes();

  if (auto* s = find_as<engine::SoundPlayer>("Sound")) s->finished.connect(this, [this] { on_sound_finished(); });
}

void Game::init_poderes() {
  auto* slot = find_as<SlotPoder>("SlotPoder2");
  if (!slot || !app()) return;
  if (auto token = app()->instance("scenes/poder/Ordenar_por_color")) slot->add_child(std::move(token));
  slot->set_initial_position_poder(slot->global_position());
}

void Game::process(double) {
  engine::App& a = *app();
  Global* g = global(a);
  if (g) {
    if (auto* l = get_as<engine::Label>("CPuntuacion/Marcador/movimientos")) l->set_text(std::to_string(g->movimientos));
    if (auto* l = get_as<engine::Label>("CPuntuacion/Marcador/puntuacion")) l->set_text(std::to_string(g->puntuacion));
  }
  if (!nivel_completado && Cuadrados.piezas_colocadas == static_cast<int>(Cuadrados.colores_cuadrados.size())) {
    nivel_completado = true;
    completion();
  }
}

void Game::completion() {
  if (auto* nombre = find_as<engine::Label>("nombre_fin")) {
    nombre->show();
    if (auto* anim = nombre->find_as<engine::Animator>("Animator")) {
      anim->animate(nombre, engine::Property::scale, Vec2{0.2f, 0.2f}, Vec2{1, 1}, 2.5, engine::Curve::bounce, engine::Ease::out);
      anim->start();
    }
  }
  if (auto* m = find_as<engine::SoundPlayer>("Music")) m->stop();
  if (auto* s = find_as<engine::SoundPlayer>("Sound")) {
    s->stop();
    s->set_stream("resources/sounds/level_complete.wav");
    s->play();
  }
}

void Game::on_sound_finished() {
  if (nivel_completado && app()) app()->change_scene("scenes/ventanas/Perder");
}

void Game::resize() {
  Cuadrados.resize(get("CTablero"));
  if (auto* slot = find_as<SlotPoder>("SlotPoder2")) slot->set_initial_position_poder(slot->global_position());
}

void Game::describe(nlohmann::json& out) const {
  nlohmann::json b;
  b["x_start"] = Cuadrados.x_start;
  b["y_start"] = Cuadrados.y_start;
  b["offset"] = Cuadrados.offset;
  b["piezas_colocadas"] = Cuadrados.piezas_colocadas;
  nlohmann::json squares = nlohmann::json::array();
  for (Celda c : Cuadrados.celdas_en_orden_columnas()) {
    const Cuadrado* sq = Cuadrados.at(c);
    squares.push_back({{"cell", {c.columna, c.fila}}, {"color", sq->self_modulate().to_hex()}, {"ball", sq->pelota != nullptr}});
  }
  b["squares"] = squares;
  out["board"] = b;

  nlohmann::json balls = nlohmann::json::array();
  if (const engine::Element* tray = get("CPiezas"))
    for (auto& c : tray->children())
      if (auto* ball = dynamic_cast<const ButtonPiezaBall*>(c.get()); ball && !ball->disabled() && !ball->queued_for_removal()) {
        nlohmann::json j;
        ball->describe_into(j);
        balls.push_back(j);
      }
  out["tray"] = {{"balls", balls}, {"waiting", Pelotas.waiting_groups()}};

  nlohmann::json gj;
  gj["nivel_completado"] = nivel_completado;
  if (auto* nombre = find_as<engine::Label>("nombre_fin")) gj["nombre_fin"] = {{"text", nombre->text()}, {"visible", nombre->visible()}};
  if (auto* l = get_as<engine::Label>("CPuntuacion/Marcador/movimientos"))
    gj["movimientos"] = {{"text", l->text()}, {"font_size", l->font() ? l->font()->size() : 0}};
  if (auto* l = get_as<engine::Label>("CPuntuacion/Marcador/puntuacion"))
    gj["puntuacion"] = {{"text", l->text()}, {"font_size", l->font() ? l->font()->size() : 0}};
  auto* slot = find_as<SlotPoder>("SlotPoder2");
  gj["poder"] = slot && slot->token() && !slot->token()->queued_for_removal();
  out["game"] = gj;
}

}  // namespace game
