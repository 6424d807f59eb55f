/*
 * Numbers the level buttons of the chosen set, shows their ratings and draws a small finished
 * board behind each rated one. `SubLevel::ready` walks the rows, reads row and family from
 * global's selection and has `colores_terminados` work out 64 cell colours, which `Miniatura`
 * keeps and draws. A press stores the button's number in the selection before the game scene
 * opens, so the numbering must be done by then.
 */
#include "game/menus/sub_level.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/app.hpp"
#include "engine/widgets/label.hpp"
#include "game/board/tablero_cuadrados.hpp"
#include "game/colors/colormap.hpp"
#include "game/layouts/paths.hpp"
#include "game/levels/catalogue.hpp"
#include "game/levels/limits.hpp"
#include "game/menus/star_badge.hpp"
#include "game/state/global.hpp"

namespace game {

void Miniatura::draw(engine::DrawList& out, const engine::DrawCmd& base) const {
  const engine::Vec2 cell = base.rect.size / 8.0f;
  // The gap is 12% of a cell but at least 1: a cell of 10 gives a gap of 1.2, so the square is 8.8
  // wide and starts 0.6 in.
  const float gap = std::max(1.0f, cell.x * 0.12f);
  for (std::size_t i = 0; i < celdas.size(); ++i) {
    if (!celdas[i]) continue;
    const engine::Vec2 at{cell.x * static_cast<float>(i % 8), cell.y * static_cast<float>(i / 8)};
    engine::DrawCmd c = base;
    c.kind = engine::DrawCmd::Kind::rect;
    c.rect = {base.rect.pos + at + engine::Vec2{gap, gap} * 0.5f, cell - engine::Vec2{gap, gap}};
    c.color = base.color * *celdas[i];
    out.cmds.push_back(std::move(c));
  }
}

std::array<std::optional<engine::Color>, 64> colores_terminados(engine::App& app, const std::string& familia, int nivel) {
  std::array<std::optional<engine::Color>, 64> out{};
  Patron huecos;
  // The board used when no record is found: every square of type `cero`, coloured as a random
  // board.
  for (Hueco& h : huecos) h.tipo = Hueco::Tipo::cero;
  bool aleatorio = true;
  if (const LevelRecord* rec = find_level(familia, nivel)) {
    huecos = rec->huecos;
    aleatorio = rec->colorAleatorio;
  }
  RandomColor* rc = random_color(app);
  // Without the colour source the result stays 64 empty entries, which draw nothing.
  if (!rc) return out;
  std::vector<engine::Color> colores;
  int n = 0;
  for (const Hueco& h : huecos)
    if (h.present()) {
      ++n;
      if (!aleatorio) colores.push_back(color_de_texto(h.color));
    }
  // A random board needs only its number of squares, for which the palette is made; a drawn one
  // has its own colours adapted, in board order.
  colores = aleatorio ? rc->paleta(familia, n) : rc->adaptar_colores(colores);
  std::size_t k = 0;
  // `k` counts colours and `i` squares: with a hole at square 1, squares 0 and 2 take colours 0
  // and 1. It ends early if there are fewer colours than squares.
  for (std::size_t i = 0; i < huecos.size() && k < colores.size(); ++i)
    if (huecos[i].present()) out[i] = colores[k++];
  return out;
}

void SubLevelButton::mostrar_miniatura(const std::array<std::optional<engine::Color>, 64>& celdas) {
  if (auto* m = find_as<Miniatura>("miniatura")) {
    m->celdas = celdas;
    m->show();
  }
  if (auto* l = find_as<engine::Label>("Label")) {
    l->set_outline_color(engine::colors::white);
    l->set_outline_size(7);
  }
}

SubLevelButton::SubLevelButton(std::string texture) : engine::Button("SubLevelButton", std::move(texture)) {}

void SubLevelButton::mostrar_estrellas(int r) { game::mostrar_estrellas(*this, r); }

void SubLevelButton::ready() {
  feedback_.attach(*this);
  activated.connect(this, [this] {
    engine::App& a = *engine::app_of(*this);
    if (Global* g = global(a)) g->nivel_select.subnivel = nivel;
    a.change_scene(layouts::kGame);
  });
}

SubLevel::SubLevel() : engine::ColorRect("SubLevel", engine::Color::hex("fbf5ff")) {}

void SubLevel::ready() {
  Global* g = global(*engine::app_of(*this));
  engine::Element* box = find_child("LevelBox");
  if (!box) return;
  const int row = g ? g->nivel_select.nivel : -1;
  const bool has_row = row >= 0 && row < kSetCount;

  int n = 1;
  if (engine::Element* filas = box->find_child("Filas", false))
    for (auto& fila : filas->children())
      for (auto& c : fila->children()) {
        auto* b = dynamic_cast<SubLevelButton*>(c.get());
        if (!b) continue;
        // Counted across rows: only level buttons advance `n`, so other children leave no gap in
        // the numbers.
        b->nivel = n;
        b->set_name(std::to_string(n));
        if (auto* l = b->find_as<engine::Label>("Label")) l->set_text(std::to_string(n));
        // Only 25 level entries precede the set rating in a row.
        if (g && has_row && n <= kLevelsPerSet) {
          // Levels count from 1, entries from 0: level 25 reads entry 24, and a button 26 would
          // get its number but no rating.
          int r = g->estrellas[static_cast<std::size_t>(row)][static_cast<std::size_t>(n - 1)];
          b->mostrar_estrellas(r);
          if (r > 0) b->mostrar_miniatura(colores_terminados(*engine::app_of(*this), g->nivel_select.color, n));
        }
        ++n;
      }

  if (auto* title = dynamic_cast<engine::Label*>(box->find_child("Label", false)))
    if (const ColorFamily* fam = g ? color_family(g->nivel_select.color) : nullptr) {
      title->set_font_color(engine::Color::hex(fam->font_color));
      title->set_outline_color(engine::Color::hex(fam->font_outline_modulate));
    }
}

void SubLevel::describe(nlohmann::json& out) const {
  nlohmann::json badges = nlohmann::json::object();
  nlohmann::json pictures = nlohmann::json::array();
  const engine::Element* box = find_child("LevelBox");
  if (const engine::Element* filas = box ? box->find_child("Filas", false) : nullptr)
    for (auto& fila : filas->children())
      for (auto& c : fila->children())
        if (auto* b = dynamic_cast<const SubLevelButton*>(c.get())) {
          badges[std::to_string(b->nivel)] = badge_shown(*b);
          const engine::Element* m = b->find_child("miniatura", false);
          // Listed only while visible; `ready` shows a picture just for ratings above 0.
          if (m && m->visible()) pictures.push_back(b->nivel);
        }
  out["badges"] = badges;
  out["pictures"] = pictures;  // the levels whose finished board shows behind their number
}

}  // namespace game
