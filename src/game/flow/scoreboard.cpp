/*
 * Binds the two counters once in ready, which must run before process uses them, then refits both
 * every frame; sizes only go down here, so a shrunken font stays small when its number shortens.
 */
#include "game/flow/scoreboard.hpp"

#include "engine/core/parts.hpp"
#include "game/ui/names.hpp"

namespace game {

void Scoreboard::adapt_text_size(engine::Label& label) {
  engine::Font* f = label.font();
  if (!f) return;
  float width = label.size().x;
  while (f->text_width(label.text()) > width && f->size() > kMinFontSize) f->set_size(f->size() - 1);
}

void Scoreboard::ready() {
  score_ = &engine::bind_part<engine::Label>(*this, names::kScoreLabel);
  moves_ = &engine::bind_part<engine::Label>(*this, names::kMovesLabel);
}

void Scoreboard::process(double) {
  for (engine::Label* l : {score_, moves_}) adapt_text_size(*l);
}

}  // namespace game
