// The square and the ball. Both are one board cell (80 pixels on the game screen) in
// size: the board and the tray place them by their top-left corners and never scale them.
#include <memory>

#include "engine/core/animator.hpp"
#include "engine/widgets/label.hpp"
#include "engine/widgets/sound_player.hpp"
#include "engine/widgets/sprite.hpp"
#include "engine/widgets/trail_line.hpp"
#include "game/board/ball.hpp"
#include "game/board/square.hpp"
#include "game/layouts/registry.hpp"
#include "game/pictures/textures.hpp"
#include "game/ui/names.hpp"
#include "game/ui/paths.hpp"

namespace game::layouts {

using namespace engine;

constexpr float kCell = 80;
// Numbers on the 720-wide design: halve them for the points of a 360 × 640 window.
constexpr int kSquareNumberPx = 26;
constexpr int kBallNumberPx = 38;

void register_board_layouts(App& app) {
  app.register_layout(layouts::kSquare, [](App& a) {
    auto sq = std::make_unique<Square>();
    sq->set_size({kCell, kCell});
    // The flash: a soft ring in the square's colour that bursts out over the neighbours.
    auto* fx = sq->add_child(std::make_unique<Sprite>(names::kFlash, textures::kEffectRing));
    fx->set_size({kCell * 1.6f, kCell * 1.6f});
    fx->set_position({-kCell * 0.3f, -kCell * 0.3f});
    fx->set_pivot_center();
    fx->set_modulate({1, 1, 1, 0});
    fx->set_z(50);
    auto* points_popup = sq->add_child(std::make_unique<Element>(names::kPointsPopup));
    points_popup->set_size({kCell, kCell});
    points_popup->set_pivot_center();
    points_popup->set_scale({0.6f, 0.6f});
    points_popup->set_modulate({1, 1, 1, 0});
    points_popup->set_z(1);
    Font* f = a.make_font(*sq, 34);
    auto* label = points_popup->add_child(std::make_unique<Label>(names::kScoreLabel, f, ""));
    label->set_size({kCell, kCell});
    label->set_font_color(Color::hex("ffffff"));
    label->set_outline_color(Color::hex("6b5b95"));
    label->set_outline_size(4);
    // The numbers assist's number, quiet: the game shows it on an empty square while the
    // assist is on, in a tone of the square's own colour.
    auto* number_label = sq->add_child(std::make_unique<Label>(names::kNumber, a.make_font(*sq, kSquareNumberPx), ""));
    number_label->set_size({kCell, kCell});
    number_label->hide();
    sq->add_child(std::make_unique<Animator>(names::kAnimator));
    return sq;
  });

  app.register_layout(layouts::kBall, [](App& a) {
    auto b = std::make_unique<Ball>();
    b->set_size({kCell, kCell});
    auto* trail = b->add_child(std::make_unique<TrailLine>(names::kTrail));
    trail->set_width(30);
    trail->set_self_modulate({1, 1, 1, 0.55f});
    auto* ball = b->add_child(std::make_unique<Sprite>(names::kBallSprite, textures::kBall));
    ball->set_size({kCell - 14, kCell - 14});
    ball->set_position({7, 7});
    auto* shine = ball->add_child(std::make_unique<Sprite>("shine", textures::kShine));
    shine->set_size({kCell - 14, kCell - 14});
    // The ball's number, clear: over the ball and its shine, with a halo.
    auto* number_label = b->add_child(std::make_unique<Label>(names::kNumber, a.make_font(*b, kBallNumberPx), ""));
    number_label->set_size({kCell, kCell});
    number_label->set_outline_size(3);
    number_label->hide();
    b->add_child(std::make_unique<SoundPlayer>(names::kBallSound));
    b->add_child(std::make_unique<Animator>(names::kAnimator));
    return b;
  });
}

}  // namespace game::layouts
