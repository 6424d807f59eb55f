// The scoreboard `Scoreboard` (element `Marcador`): a panel with the move counter and the score, whose shared
// font shrinks until both numbers fit.
#pragma once
#include "engine/widgets/label.hpp"
#include "engine/widgets/sprite.hpp"
#include "game/pictures/textures.hpp"
#include "game/ui/names.hpp"

namespace game {

// The fitting never goes below this size, so the loop always ends.
inline constexpr int kMinFontSize = 8;

class Scoreboard : public engine::Sprite {
 public:
  Scoreboard() : engine::Sprite(names::kScoreboard, textures::kScorePanel) {}
  void ready() override;  // binds its two counters
  void process(double dt) override;
  // Its counters, bound when it was built (a stand-in if its layout lacks one).
  engine::Label& moves() { return *moves_; }
  engine::Label& score() { return *score_; }
  // Lowers the label's font size by whole pixels until its text fits its width.
  static void adapt_text_size(engine::Label& label);

 private:
  engine::Label* score_ = nullptr;
  engine::Label* moves_ = nullptr;
};

}  // namespace game
