// The game screen: the top bar (the way back, the power-up slot with its cost, the
// sound and numbers toggles and the scoreboard), the picture's name, the 8 × 8 board with the drag
// target and the keyboard's cursor, the 8 × 2 tray, the first hint's ghost ball, and
// room for a banner at the bottom. Portrait: the top bar hugs the window's top; the board
// and the tray stay centred in a taller window, the band under the top bar (where the back
// notice shows) growing with it. Landscape: the board at the left, the tray standing beside
// it (its columns run down the screen), and the top bar's parts in a column at the right;
// all of it stays centred. A board cell is 80 pixels on both designs.
#include <memory>
#include <string>

#include "engine/core/animator.hpp"
#include "engine/widgets/label.hpp"
#include "engine/widgets/sound_player.hpp"
#include "engine/widgets/sprite.hpp"
#include "game/assets.hpp"
#include "game/flow/game.hpp"
#include "game/flow/power_up_token.hpp"
#include "game/flow/reveal.hpp"
#include "game/flow/scoreboard.hpp"
#include "game/language/language.hpp"
#include "game/layouts/registry.hpp"
#include "game/menus/button.hpp"
#include "game/menus/mute.hpp"
#include "game/menus/numbers_toggle.hpp"
#include "game/pictures/textures.hpp"
#include "game/state/global.hpp"
#include "game/ui/inks.hpp"
#include "game/ui/names.hpp"
#include "game/ui/paths.hpp"
#include "game/ui/arrangement.hpp"
#include "game/ui/place.hpp"
#include "game/ui/texts.hpp"

namespace game::layouts {

using namespace engine;

namespace {

// The cards' words shrink to fit, down to this size.
constexpr int kCardSmallestPx = 24;

// A text button of the game screen's cards: a tile and its word in ink.
game::Button* add_card_button(App& a, Element& card, const char* name, const std::string& text, Vec2 pos, Vec2 size, Color tile) {
  auto* b = card.add_child(std::make_unique<game::Button>(name, "", textures::kButtonTile));
  b->set_position(pos);
  b->set_size(size);
  b->set_self_modulate(tile);
  auto* label = b->add_child(std::make_unique<Label>(names::kText, a.make_font(*b, 32), text));
  label->set_size(size);
  label->set_font_color(ink_on(tile, kInk));
  label->font()->shrink_to_fit(text, size.x - 24, kCardSmallestPx);
  return b;
}

// The offer of the numbers on a board of close colours (the game shows it once): a card
// over the board's top, its words and two answers. It takes the taps on it alone.
// Portrait: under the top bar. Landscape: over the board's top rows, as upright.
void add_numbers_offer(App& a, Arrangement& arrange, Element& root) {
  auto* offer = root.add_child(std::make_unique<Popup>(names::kNumbersOffer));
  arrange.add(offer, Pin::top, {{40, 212}, {640, 184}}, Pin::centre, {{40, 40}, {640, 184}});
  offer->set_z(210);  // over the board, the reveal and the name
  auto* panel = offer->add_child(std::make_unique<Sprite>("panel", textures::kBoxPanel));
  panel->set_size(offer->size());
  panel->set_self_modulate(Color::hex("ffffff"));
  const std::string words = tr(a, texts::kOfferPrompt);
  auto* prompt = offer->add_child(std::make_unique<Label>(names::kText, a.make_font(*offer, 32), words));
  prompt->set_position({0, 10});
  prompt->set_size({640, 52});
  prompt->set_font_color(kInk);
  prompt->font()->shrink_to_fit(words, prompt->size().x - 32, kCardSmallestPx);
  // The answers below the back notice's place (the band under the top bar), which may
  // cover the words for a second but never a button.
  add_card_button(a, *offer, names::kOfferTake, tr(a, texts::kOfferTake), {24, 74}, {330, 96}, Color::hex("dcd2f7"));
  add_card_button(a, *offer, names::kOfferDecline, tr(a, texts::kOfferDecline), {370, 74}, {246, 96}, Color::hex("f1edf7"));
}

// The power-up token's tip (the game shows it the first time the token is seen): a deep
// card under the token with what it does and what it costs, and its point up at the token.
// Portrait: in the band between the top bar and the board. Landscape: in the column under
// the slot, its first line on two there (the game lays its lines out, see Game::lay_out_tip).
// It covers nothing that is tapped or read then, only the back notice's place, and taps go
// through it.
void add_power_up_tip(App& a, Arrangement& arrange, Element& root) {
  auto* tip = root.add_child(std::make_unique<Sprite>(names::kPowerUpTip, textures::kBoxPanel));
  arrange.add(tip, Pin::top, {{40, 213}, {640, 72}}, Pin::centre, {{908, 498}, {344, 172}});
  tip->set_self_modulate(kInk);
  tip->set_z(205);
  Font* font = a.make_font(*tip, kTipPx);
  const std::string lines[2] = {tr(a, texts::kPowerUpTip), texts::power_up_cost(spoken(a), kPowerUpCost)};
  const char* line_names[2] = {names::kTipFirstLine, names::kTipCost};
  for (int i = 0; i < 2; ++i) {
    auto* l = tip->add_child(std::make_unique<Label>(line_names[i], font, lines[i]));
    l->set_font_color(colors::white);
  }
  tip->add_child(std::make_unique<Label>(names::kTipSecondLine, font, ""))->set_font_color(colors::white);
  // Its point, up at the token in the slot (portrait: the top bar's slot is 130 wide from
  // 148; landscape: from 1015).
  auto* point = tip->add_child(std::make_unique<Sprite>("tail", textures::kTail));
  arrange.add(point, Pin::inside, {{148 + 65 - 40 - 18, -22}, {36, 24}}, {{1015 + 65 - 908 - 18, -22}, {36, 24}});
  point->set_self_modulate(kInk);
  tip->hide();
}

// The board's and the tray's grounds, and the containers the game fills with the squares
// and the balls.
void add_board_and_tray(Arrangement& arrange, Element& root) {
  auto* board_bg = root.add_child(std::make_unique<Sprite>(names::kBoardGround, textures::kBoardPanel));
  arrange.add(board_bg, Pin::centre, {{28, 288}, {664, 664}}, {{28, 28}, {664, 664}});
  board_bg->set_self_modulate(Color::hex("efe4f7"));
  auto* tray_bg = root.add_child(std::make_unique<Sprite>(names::kTrayGround, textures::kTrayPanel));
  arrange.add(tray_bg, Pin::centre, {{28, 968}, {664, 184}}, {{708, 28}, {184, 664}});
  tray_bg->set_self_modulate(Color::hex("e6f1f7"));

  auto* board = root.add_child(std::make_unique<Container>(names::kBoardBox));
  arrange.add(board, Pin::centre, {{40, 300}, {640, 640}}, {{40, 40}, {640, 640}});
  auto* tray = root.add_child(std::make_unique<Container>(names::kTrayBox));
  arrange.add(tray, Pin::centre, {{40, 980}, {640, 160}}, {{720, 40}, {160, 640}});
}

// Where a dragged ball would be judged, and the keyboard's cell: outlines over the
// squares, under the dragged ball. The game places them.
void add_outlines_and_hint(Element& root) {
  auto* target = root.add_child(std::make_unique<Sprite>(names::kDropTarget, textures::kTargetFrame));
  target->set_self_modulate(Color::hex("4a3a8a").with_alpha(0.8f));
  target->set_z(5);
  target->hide();
  auto* cursor = root.add_child(std::make_unique<Sprite>(names::kCursor, textures::kCursorFrame));
  cursor->set_self_modulate(Color::hex("3f2f7a"));
  cursor->set_z(6);
  cursor->hide();
  // The first hint's ghost ball, over the tray and the board.
  auto* hint = root.add_child(std::make_unique<Sprite>(names::kHint, textures::kBall));
  hint->set_size({66, 66});
  hint->set_z(15);
  hint->hide();
  auto* hint_shine = hint->add_child(std::make_unique<Sprite>("shine", textures::kShine));
  hint_shine->set_size({66, 66});
  // A white rim: the ghost stays in sight over the squares of its own colour.
  auto* hint_rim = hint->add_child(std::make_unique<Sprite>(names::kRim, textures::kHintRing));
  hint_rim->set_size({66, 66});
  hint->add_child(std::make_unique<Animator>(names::kAnimator));
}

// The power-up slot, and what the token costs beside it.
void add_power_up_slot(App& a, Arrangement& arrange, Element& bar) {
  auto* slot = bar.add_child(std::make_unique<PowerUpSlot>());
  arrange.add(slot, Pin::inside, {{0, 10}, {130, 130}}, {{107, 300}, {130, 130}});
  slot->set_self_modulate(Color::hex("fff1c9"));
  auto* cost = slot->add_child(std::make_unique<Sprite>(names::kCostPill, textures::kPill));
  cost->set_position({84, 96});
  cost->set_size({58, 40});
  cost->set_self_modulate(Color::hex("6b5b95"));
  cost->set_z(5);  // over the token at rest, under a dragged one
  auto* cost_label =
      cost->add_child(std::make_unique<Label>(names::kText, a.make_font(*cost, 28), "+" + std::to_string(kPowerUpCost)));
  cost_label->set_size({58, 40});
  cost_label->set_font_color(Color::hex("ffffff"));
}

// The scoreboard: the captions and the two counters, which shrink together.
void add_scoreboard(App& a, Arrangement& arrange, Element& bar) {
  auto* scoreboard = bar.add_child(std::make_unique<Scoreboard>());
  arrange.add(scoreboard, Pin::inside, {{250, 0}, {282, 150}}, {{31, 120}, {282, 150}});
  scoreboard->set_self_modulate(Color::hex("ffffff"));
  Font* caption = a.make_font(*scoreboard, 26);  // shared: both captions at one size
  Font* numbers = a.make_font(*scoreboard, 64);  // shared: both counters shrink together
  // TRANSLATORS: the captions over the game screen's two counters: drops made, points won.
  const std::string captions[2] = {tr(a, "moves"), tr(a, "score")};
  const char* names[2] = {names::kMovesLabel, names::kScoreLabel};
  for (const std::string& c : captions) caption->shrink_to_fit(c, 126, 12);
  for (int i = 0; i < 2; ++i) {
    float x = 8.0f + 136.0f * static_cast<float>(i);
    auto* cap = scoreboard->add_child(std::make_unique<Label>(std::string("caption_") + names[i], caption, captions[i]));
    cap->set_position({x, 16});
    cap->set_size({130, 34});
    cap->set_font_color(kCaption);
    auto* value = scoreboard->add_child(std::make_unique<Label>(names[i], numbers, "0"));
    value->set_position({x, 52});
    value->set_size({130, 84});
    value->set_font_color(Color::hex("6b5b95"));
  }
}

// The top bar: the power-up slot with what it costs, the sound and numbers toggles, the
// scoreboard, and the way back to the level choice at the left (last in the
// keyboard's order, after the balls and the token).
// Landscape: the way back and the two toggles side by side, the scoreboard under them,
// the slot under it, in the column right of the tray (x 908 to 1252), so that the
// token's tip has the room under the slot.
void add_top_bar(App& a, Arrangement& arrange, Element& root) {
  auto* bar = root.add_child(std::make_unique<Container>(names::kTopBar));
  arrange.add(bar, Pin::top, {{148, 60}, {532, 150}}, Pin::centre, {{908, 40}, {344, 430}});
  add_power_up_slot(a, arrange, *bar);
  // The sound and the numbers toggles, one over the other: the same master mute as the
  // main menu's, showing the mute as it is (landscape: side by side at the column's top).
  auto* mute = bar->add_child(std::make_unique<Mute>());
  arrange.add(mute, Pin::inside, {{155, 1}, {70, 70}}, {{204, 13}, {70, 70}});
  mute->set_self_modulate(Color::hex("ffffff"));
  auto* speaker = mute->add_child(std::make_unique<Sprite>(names::kIcon, textures::kIconSoundOn));
  speaker->set_position({12, 12});
  speaker->set_size({46, 46});
  speaker->set_self_modulate(kIcon);
  if (Global* g = global(a); g && g->mute) mute->set_pressed(true);
  auto* numbers_toggle = bar->add_child(make_numbers_toggle(a, 70));
  arrange.add(numbers_toggle, Pin::inside, {{155, 79}, {70, 70}}, {{274, 13}, {70, 70}});
  add_scoreboard(a, arrange, *bar);
}

// Back to where the board was chosen: its level choice, or the daily screen.
void add_back_button_and_notice(App& a, Arrangement& arrange, Element& root) {
  const Global* g = global(a);
  const char* back_to = g && g->selection.daily_day ? layouts::kDailyScreen : layouts::kLevelChoice;
  auto* back_button = root.add_child(std::make_unique<game::Button>(names::kBackButton, back_to, textures::kButtonTile));
  arrange.add(back_button, Pin::top, {{36, 87}, {96, 96}}, Pin::centre, {{908, 40}, {96, 96}});
  back_button->set_self_modulate(Color::hex("e9e1f5"));
  auto* back_icon = back_button->add_child(std::make_unique<Sprite>(names::kIcon, textures::kIconBack));
  back_icon->set_position({16, 16});
  back_icon->set_size({64, 64});
  back_icon->set_self_modulate(Color::hex("6f58a8"));
  // The back notice's place, the band under the top bar (landscape: in the column, under
  // the slot): on a finished board too, where the picture covers the board and its name
  // stands over the emptied tray.
  arrange.add(add_notice_spot(&root, {}, {}), Pin::top, {{40, 215}, {640, 66}}, Pin::centre, {{908, 490}, {344, 110}});
}

// The finished board's picture, and its name.
void add_reveal_and_name(App& a, Arrangement& arrange, Element& root) {
  // The finished board as its picture, over the squares, the balls and their pop-ups:
  // where the board is, on either design.
  auto* reveal = root.add_child(std::make_unique<Reveal>());
  arrange.add(reveal, Pin::centre, {{40, 300}, {640, 640}}, {{40, 40}, {640, 640}});
  reveal->set_z(120);
  // The picture's name once the board is full (the game writes it; a level without a
  // record says this instead), large, where the tray was: an empty tray at the end,
  // clear of the pop-ups over the board and of the back notice. Landscape: across the
  // foot of the tray and of the column beside it, under the notice's place. The game
  // lowers its font for a long name.
  Font* title = a.make_font(root, kPictureNamePx);
  auto* name_label = root.add_child(std::make_unique<Label>(names::kPictureName, title, tr(a, kNameWithoutLevel)));
  name_label->set_size({1, 1});
  name_label->set_pivot_center();
  arrange.add(name_label, Pin::centre, {{28, 968}, {664, 184}}, {{708, 602}, {544, 98}});
  name_label->set_font_color(kInk);
  name_label->set_outline_color(Color::hex("ffffff"));
  name_label->set_outline_size(6);
  name_label->set_z(200);
  name_label->add_child(std::make_unique<Animator>(names::kAnimator));
}

// The music, and the player of the game's sounds.
void add_players(Element& root) {
  auto* music = root.add_child(std::make_unique<SoundPlayer>(names::kMusic));
  music->set_stream(sounds::kMusic);
  music->set_loop(true);
  music->set_volume(0.6f);
  music->set_autoplay(true);
  root.add_child(std::make_unique<SoundPlayer>(names::kSound));
}

// The game screen, part by part.
std::unique_ptr<Element> build_game(App& a) {
  auto root = std::make_unique<Game>();
  root->set_size(kDesignSize);
  Arrangement& arrange = arrangement(a, *root);
  add_board_and_tray(arrange, *root);
  add_outlines_and_hint(*root);
  add_top_bar(a, arrange, *root);
  add_back_button_and_notice(a, arrange, *root);
  add_reveal_and_name(a, arrange, *root);
  add_numbers_offer(a, arrange, *root);
  add_power_up_tip(a, arrange, *root);
  add_players(*root);
  return root;
}

}  // namespace

void register_game_layouts(App& app) {
  app.register_layout(layouts::kGame, build_game);

  app.register_layout(layouts::kHueSortToken, [](App&) {
    auto token = std::make_unique<PowerUpToken>(PowerUp::hue_sort);
    token->set_size({130, 130});
    token->set_texture(textures::kButtonTile);
    token->set_self_modulate(Color::hex("fffaf0"));
    auto* icon = token->add_child(std::make_unique<Sprite>(names::kIcon, textures::kIconHueSort));
    icon->set_position({13, 13});
    icon->set_size({104, 104});
    // The rainbow's bars in deeper tones, so each stands out from the cream tile.
    icon->set_self_modulate(Color::hex("8c8c8c"));
    token->add_child(std::make_unique<Animator>(names::kAnimator));
    return token;
  });
}

}  // namespace game::layouts
