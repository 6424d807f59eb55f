#include "game/flow/scoreboard.hpp"
#include "game/ui/names.hpp"

namespace game {

void Scoreboard::adapt_text_size(engine::Label& label) {
  engine::Font* f = label.font();
  if (!f) return;
  float width = label.size().x;
  while (f->text_width(label.text()) > width && f->size() > kMinFontSize) f->set_size(f->size() - 1);
}

void Scoreboard::process(double) {
  for (const char* name : {names::kScoreLabel, names::kMovesLabel})
    if (auto* l = find_as<engine::Label>(name)) adapt_text_size(*l);
}

}  // namespace game
