#include "game/flow/game.hpp"

#include <nlohmann/json.hpp>

#include "engine/app.hpp"
#include "engine/core/animator.hpp"
#include "engine/core/easing.hpp"
#include "engine/widgets/label.hpp"
#include "engine/widgets/sound_player.hpp"
#include "game/assets.hpp"
#include "game/board/button_pieza_ball.hpp"
#include "game/board/cuadrado.hpp"
#include "game/colors/tinta.hpp"
#include "game/flow/poder.hpp"
#include "game/layouts/paths.hpp"
#include "game/levels/catalogue.hpp"
#include "game/state/ajustes.hpp"
#include "game/state/global.hpp"

namespace game {

using engine::Color;
using engine::Vec2;

namespace {

// A player's very first level: not one rating anywhere in the table yet.
bool sin_estrellas(const Global& g) {
  for (const auto& row : g.estrellas)
    for (int e : row)
      if (e != 0) return false;
  return true;
}

Vec2 centro_de(const TableroCuadrados& t, Celda c) { return t.grid_2_global_position(c) + Vec2{t.offset, t.offset} * 0.5f; }

bool en_tablero(const TableroCuadrados& t, Celda c) { return c.columna >= 0 && c.fila >= 0 && c.columna < t.width && c.fila < t.height; }

// Every ball of the tray container, placed ones too, in the tray's order.
template <class F>
void cada_bola(const engine::Element* tray, F&& f) {
  if (!tray) return;
  for (auto& c : tray->children())
    if (auto* b = dynamic_cast<ButtonPiezaBall*>(c.get()); b && !b->queued_for_removal()) f(*b);
}

}  // namespace

Game::Game() : engine::ColorRect("Game", engine::Color::hex("fbf3ea")) {}

void Game::ready() {
  engine::App& a = *engine::app_of(*this);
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

  // The first hint waits for the first press of a ball, from the pointer or a key.
  pista_activa_ = g && sin_estrellas(*g) && !Cuadrados.colores_cuadrados.empty();
  pista_siguiente_ = a.now() + kPistaEspera;
  a.element_pressed.connect(this, [this](engine::Element* e) {
    if (dynamic_cast<ButtonPiezaBall*>(e)) terminar_pista();
  });
  if (auto* anim = get_as<engine::Animator>("pista/Animator"))
    anim->finished.connect(this, [this](int) {
      if (engine::Element* p = find_child("pista", false)) p->hide();
    });
  mostrar_numeros();  // already in the first frame drawn
}

void Game::init_poderes() {
  auto* slot = find_as<SlotPoder>("SlotPoder2");
  engine::App* app = engine::app_of(*this);
  if (!slot || !app) return;
  if (auto token = app->instance(layouts::kOrdenarPorColor)) slot->add_child(std::move(token));
  slot->set_initial_position_poder(slot->global_position());
}

void Game::process(double) {
  engine::App& a = *engine::app_of(*this);
  Global* g = global(a);
  if (g) {
    if (auto* l = get_as<engine::Label>("CPuntuacion/Marcador/movimientos")) l->set_text(std::to_string(g->movimientos));
    if (auto* l = get_as<engine::Label>("CPuntuacion/Marcador/puntuacion")) l->set_text(std::to_string(g->puntuacion));
  }
  if (!nivel_completado && Cuadrados.piezas_colocadas == static_cast<int>(Cuadrados.colores_cuadrados.size())) {
    nivel_completado = true;
    completion();
  }
  mostrar_numeros();
  seguir_con_el_foco();
  mostrar_guias();
  if (pista_activa_) mover_pista();
  // What the token costs stands beside it for as long as it is there.
  if (auto* slot = find_as<SlotPoder>("SlotPoder2"))
    if (engine::Element* coste = slot->find_child("coste", false))
      coste->set_visible(slot->token() && !slot->token()->queued_for_removal());
}

void Game::mostrar_numeros() {
  engine::App* app = engine::app_of(*this);
  Ajustes* aj = app ? ajustes(*app) : nullptr;
  const bool on = aj && aj->numeros();
  // A number is written once, when its square or ball first shows; colours never change.
  auto escribir = [this](engine::Label& l, Color c, bool bola) {
    if (!l.text().empty()) return true;
    int n = Cuadrados.numero_de(c);
    if (n == 0) return false;
    l.set_text(std::to_string(n));
    if (bola) {
      l.set_font_color(tinta(c, kContrasteBola));
      l.set_outline_color(halo(c, l.font_color()));
    } else {
      const TintaConHalo t = tinta_callada(c, kContrasteCuadrado, kSombraCuadrado);
      l.set_font_color(t.tinta);
      if (t.halo) {
        l.set_outline_color(*t.halo);
        l.set_outline_size(2);
      }
    }
    return true;
  };
  for (const auto& col : Cuadrados.tablero)
    for (Cuadrado* sq : col)
      if (sq)
        if (auto* l = sq->find_as<engine::Label>("numero")) l->set_visible(on && !sq->pelota && escribir(*l, sq->self_modulate(), false));
  cada_bola(get("CPiezas"), [&](ButtonPiezaBall& b) {
    if (auto* l = b.find_as<engine::Label>("numero")) l->set_visible(on && escribir(*l, b.color(), true));
  });
}

void Game::seguir_con_el_foco() {
  // A ball let go by the keys stays on the board: the focus moves on to the next ball of
  // the tray (the one that took its cell, if any), never to the token by surprise.
  engine::Focus& focus = engine::app_of(*this)->focus();
  auto* placed = dynamic_cast<ButtonPiezaBall*>(focus.current());
  if (!placed || !placed->disabled()) return;
  std::vector<ButtonPiezaBall*> balls;
  std::size_t after = 0;
  cada_bola(get("CPiezas"), [&](ButtonPiezaBall& b) {
    if (&b == placed) after = balls.size();
    if (engine::Focus::can_focus(b)) balls.push_back(&b);
  });
  if (!balls.empty()) focus.set(balls[after % balls.size()]);
}

ButtonPiezaBall* Game::bola_arrastrada() const {
  ButtonPiezaBall* held = nullptr;
  cada_bola(get("CPiezas"), [&](ButtonPiezaBall& b) {
    if (!held && b.moving) held = &b;
  });
  return held;
}

void Game::mostrar_guias() {
  engine::App& a = *engine::app_of(*this);
  const Vec2 cell{Cuadrados.offset, Cuadrados.offset};
  // A dragged ball's centre is under the pointer: a release there is judged on this cell.
  if (engine::Element* objetivo = find_child("objetivo", false)) {
    Celda c = Cuadrados.global_position_2_grid(a.pointer_position());
    bool show = bola_arrastrada() && en_tablero(Cuadrados, c);
    if (show) {
      // A little larger than the cell, so it shows round the ball over it.
      const Vec2 m = cell * kMargenObjetivo;
      objetivo->set_size(cell + m * 2);
      objetivo->set_global_position(Cuadrados.grid_2_global_position(c) - m);
    }
    objetivo->set_visible(show);
  }
  if (engine::Element* marca = find_child("cursor", false)) {
    bool show = a.focus().ring_shown() && Cuadrados.offset > 0;
    if (show) {
      marca->set_size(cell);
      marca->set_global_position(Cuadrados.grid_2_global_position(cursor));
    }
    marca->set_visible(show);
  }
}

void Game::mover_pista() {
  engine::App& a = *engine::app_of(*this);
  if (a.now() < pista_siguiente_) return;
  pista_siguiente_ = a.now() + kPistaCada;
  auto* pista = find_as<engine::Sprite>("pista");
  auto* anim = pista ? pista->find_as<engine::Animator>("Animator") : nullptr;
  if (!anim) return;
  // The first ball at rest in the tray that has an empty square of its colour.
  ButtonPiezaBall* bola = nullptr;
  Cuadrado* destino = nullptr;
  cada_bola(get("CPiezas"), [&](ButtonPiezaBall& b) {
    if (bola || b.disabled() || b.moving || (b.animator() && b.animator()->running())) return;
    for (Celda c : Cuadrados.celdas_en_orden_columnas()) {
      Cuadrado* sq = Cuadrados.at(c);
      if (!sq->pelota && sq->self_modulate() == b.color()) {
        bola = &b;
        destino = sq;
        return;
      }
    }
  });
  if (!bola) return;
  const Vec2 from = bola->global_rect().center(), to = destino->global_rect().center();
  pista->set_self_modulate(bola->color());
  pista->set_modulate(engine::colors::transparent);
  pista->show();
  anim->animate_float(
      pista,
      [pista, from, to](float t) {
        // Fades in over the ball, glides, and fades out over the square.
        float k = static_cast<float>(engine::ease(engine::Curve::quint, engine::Ease::in_out, std::clamp((t - 0.15f) / 0.65f, 0.0f, 1.0f)));
        float alpha = std::min({1.0f, t / 0.15f, (1.0f - t) / 0.2f});
        pista->set_global_position(from + (to - from) * k - pista->size() * 0.5f);
        pista->set_modulate(engine::colors::white.with_alpha(0.7f * alpha));
      },
      0, 1, kPistaVuelo, engine::Curve::linear, engine::Ease::in_out);
  anim->start();
}

void Game::terminar_pista() {
  if (!pista_activa_) return;
  pista_activa_ = false;
  if (auto* pista = find_child("pista", false)) {
    if (auto* anim = pista->find_as<engine::Animator>("Animator")) anim->stop_all();
    pista->hide();
  }
}

bool Game::key_pressed(const engine::InputEvent& key) {
  engine::App& a = *engine::app_of(*this);
  engine::Focus& focus = a.focus();
  Celda paso{0, 0};
  switch (key.key) {
    case engine::Key::left: paso = {-1, 0}; break;
    case engine::Key::right: paso = {1, 0}; break;
    case engine::Key::up: paso = {0, -1}; break;
    case engine::Key::down: paso = {0, 1}; break;
    case engine::Key::enter:
    case engine::Key::space: {
      auto* bola = dynamic_cast<ButtonPiezaBall*>(focus.current());
      if (!bola || !focus.ring_shown()) return false;  // buttons and the token as anywhere
      a.press_and_release(bola, centro_de(Cuadrados, cursor));
      return true;
    }
    default: return false;
  }
  if (!focus.ring_shown()) {
    focus.show(*this);  // the first key only shows the focus and the cursor
    return true;
  }
  cursor.columna = std::clamp(cursor.columna + paso.columna, 0, std::max(0, Cuadrados.width - 1));
  cursor.fila = std::clamp(cursor.fila + paso.fila, 0, std::max(0, Cuadrados.height - 1));
  return true;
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
    s->set_stream(sounds::kLevelComplete);
    s->play();
  }
}

void Game::on_sound_finished() {
  engine::App* app = engine::app_of(*this);
  if (nivel_completado && app) app->change_scene(layouts::kPerder);
}

void Game::resize() {
  Cuadrados.resize(get("CTablero"));
  if (auto* slot = find_as<SlotPoder>("SlotPoder2")) slot->set_initial_position_poder(slot->global_position());
}

void Game::describe(nlohmann::json& out) const {
  engine::App* app = engine::app_of(*this);
  const Ajustes* aj = app ? ajustes(*app) : nullptr;
  const bool numeros = aj && aj->numeros();
  nlohmann::json b;
  b["x_start"] = Cuadrados.x_start;
  b["y_start"] = Cuadrados.y_start;
  b["offset"] = Cuadrados.offset;
  b["piezas_colocadas"] = Cuadrados.piezas_colocadas;
  nlohmann::json squares = nlohmann::json::array();
  for (Celda c : Cuadrados.celdas_en_orden_columnas()) {
    const Cuadrado* sq = Cuadrados.at(c);
    squares.push_back({{"cell", {c.columna, c.fila}}, {"color", sq->self_modulate().to_hex()}, {"ball", sq->pelota != nullptr}});
    if (numeros) squares.back()["number"] = Cuadrados.numero_de(sq->self_modulate());
  }
  b["squares"] = squares;
  out["board"] = b;

  nlohmann::json balls = nlohmann::json::array();
  cada_bola(get("CPiezas"), [&](const ButtonPiezaBall& ball) {
    if (ball.disabled()) return;
    nlohmann::json j;
    ball.describe_into(j);
    if (numeros) j["number"] = Cuadrados.numero_de(ball.color());
    balls.push_back(j);
  });
  out["tray"] = {{"balls", balls}, {"waiting", Pelotas.waiting_groups()}};

  // The focused ball says which one it is.
  if (app && out.contains("focus") && out["focus"].is_object())
    if (auto* ball = dynamic_cast<const ButtonPiezaBall*>(app->focus().current())) {
      out["focus"]["color"] = ball->color().to_hex();
      if (numeros) out["focus"]["number"] = Cuadrados.numero_de(ball->color());
    }

  nlohmann::json gj;
  gj["nivel_completado"] = nivel_completado;
  if (auto* nombre = find_as<engine::Label>("nombre_fin")) gj["nombre_fin"] = {{"text", nombre->text()}, {"visible", nombre->visible()}};
  if (auto* l = get_as<engine::Label>("CPuntuacion/Marcador/movimientos"))
    gj["movimientos"] = {{"text", l->text()}, {"font_size", l->font() ? l->font()->size() : 0}};
  if (auto* l = get_as<engine::Label>("CPuntuacion/Marcador/puntuacion"))
    gj["puntuacion"] = {{"text", l->text()}, {"font_size", l->font() ? l->font()->size() : 0}};
  auto* slot = find_as<SlotPoder>("SlotPoder2");
  gj["poder"] = slot && slot->token() && !slot->token()->queued_for_removal();
  const engine::Element* coste = slot ? slot->find_child("coste", false) : nullptr;
  const auto* coste_label = coste ? coste->get_as<engine::Label>("texto") : nullptr;
  gj["coste"] = coste_label && coste->visible() ? nlohmann::json(coste_label->text()) : nlohmann::json(nullptr);
  gj["cursor"] = {cursor.columna, cursor.fila};
  const engine::Element* objetivo = find_child("objetivo", false);
  if (objetivo && objetivo->visible()) {
    Celda c = Cuadrados.global_position_2_grid(objetivo->global_rect().center());
    gj["objetivo"] = {c.columna, c.fila};
  } else {
    gj["objetivo"] = nullptr;
  }
  const engine::Element* pista = find_child("pista", false);
  gj["pista"] = {{"activa", pista_activa_}, {"visible", pista && pista->visible()}};
  out["game"] = gj;
}

}  // namespace game
