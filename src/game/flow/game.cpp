#include "game/flow/game.hpp"

#include <algorithm>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app.hpp"
#include "engine/core/animator.hpp"
#include "engine/core/easing.hpp"
#include "engine/widgets/label.hpp"
#include "engine/widgets/sound_player.hpp"
#include "game/assets.hpp"
#include "game/board/ball.hpp"
#include "game/board/square.hpp"
#include "game/colors/ink.hpp"
#include "game/daily/daily.hpp"
#include "game/flow/power_up_token.hpp"
#include "game/colors/color_difference.hpp"
#include "game/colors/colormap.hpp"
#include "game/flow/results_screen.hpp"
#include "game/flow/reveal.hpp"
#include "game/menus/tooltip.hpp"
#include "game/levels/catalogue.hpp"
#include "game/state/global.hpp"
#include "game/state/settings.hpp"
#include "game/state_keys.hpp"
#include "game/ui/line_break.hpp"
#include "game/ui/names.hpp"
#include "game/ui/arrangement.hpp"
#include "game/ui/paths.hpp"

namespace game {

using engine::Color;
using engine::Vec2;

namespace {

// A player's very first level: not one rating anywhere in the table yet.
bool no_ratings(const Global& g) {
  for (const auto& row : g.ratings())
    for (int e : row)
      if (e != 0) return false;
  return true;
}

Vec2 cell_center(const SquareBoard& t, Cell c) { return t.cell_global_position(c) + Vec2{t.offset(), t.offset()} * 0.5f; }

// Every ball of the tray container, placed ones too, in the tray's order.
template <class F>
void for_each_ball(const engine::Element* tray, F&& f) {
  if (!tray) return;
  for (auto& c : tray->children())
    if (auto* b = dynamic_cast<Ball*>(c.get()); b && !b->queued_for_removal()) f(*b);
}

}  // namespace

Game::Game() : engine::ColorRect("Game", engine::Color::hex("fbf3ea")) {}

void Game::ready() {
  engine::App& a = *engine::app_of(*this);
  Global* g = global(a);
  auto* name_label = find_as<engine::Label>(names::kPictureName);
  if (name_label) name_label->hide();
  if (g) {
    g->moves = 0;
    g->score = 0;
  }

  // The level's record, or the default: a square in every cell, palette colours.
  Pattern pattern;
  for (PatternCell& h : pattern) h.kind = PatternCell::Kind::generated;
  bool random_colors = true;
  if (g)
    if (const LevelRecord* rec = find_level(g->selection.family, g->selection.level_number)) {
      pattern = rec->pattern;
      random_colors = rec->random_colors;
      picture_name_ = rec->name;
      if (name_label) name_label->set_text(picture_name(a, rec->name));
    }
  // The name keeps its full size where it fits, and shrinks where it is a long one.
  if (name_label && name_label->font()) name_label->font()->shrink_to_fit(name_label->text(), name_label->size().x - kNameMargin, kNameSmallestPx);

  a.window_resized.connect(this, [this](Vec2) { resize(); });
  // A new order of colours and groups every game; the daily board's is the day's own, the
  // same for every player on that date.
  if (g && g->selection.daily_day)
    a.random().seed(board_of_day(*g->selection.daily_day).seed);
  else
    a.randomize();
  board.init(get(names::kBoardBox), kBoardColumns, kBoardRows, pattern, random_colors);
  tray.set_across(!a.landscape());
  tray.init(get(names::kTrayBox), kTrayColumns, kTrayRows, board);
  if (layouts::Arrangement* arrange = layouts::arrangement_of(*this))
    arrange->turned.connect(this, [this](bool landscape) { turn(landscape); });
  if (g) g->total_squares = board.square_count();
  // The picture as the board shows it now, before any power-up moves its squares; a
  // random board's colours in their gradient.
  if (auto* reveal = find_as<Reveal>(names::kReveal)) {
    auto* rc = random_color(a);
    reveal->gradient = random_colors;
    reveal->cells = random_colors ? gradient_of(board, rc ? rc->get_hue_range(g ? g->selection.family : "") : std::array<int, 2>{0, 360})
                                  : picture_of(board);
  }
  init_power_ups();

  if (auto* s = find_as<engine::SoundPlayer>("Sound")) s->finished.connect(this, [this] { on_sound_finished(); });

  // The first hint waits for the first press of a ball, from the pointer or a key.
  hint_active_ = g && no_ratings(*g) && board.square_count() > 0;
  next_hint_at_ = a.now() + kHintDelay;
  a.element_pressed.connect(this, [this](engine::Element* e) {
    if (dynamic_cast<Ball*>(e)) end_hint();
  });
  if (auto* anim = get_as<engine::Animator>(names::kHintAnimator))
    anim->finished.connect(this, [this](int) {
      if (engine::Element* p = find_child(names::kHint, false)) p->hide();
    });
  show_numbers();  // already in the first frame drawn
  closest_ = closest_difference(board.model().colors()).value_or(100.0);
  offer_numbers();
  tip_power_up();
  a.element_pressed.connect(this, [this](engine::Element*) { end_tip(); });
}

void Game::tip_power_up() {
  engine::App& a = *engine::app_of(*this);
  Settings* notes = settings(a);
  engine::Element* tip = find_child(names::kPowerUpTip, false);
  const engine::Element* offer = find_child(names::kNumbersOffer, false);
  auto* slot = find_as<PowerUpSlot>(names::kPowerUpSlot);
  if (!tip || !notes || notes->values().power_up_tip || (offer && offer->visible()) || !slot || !slot->token()) return;
  lay_out_tip();
  tip->show();
  tip_until_ = a.now() + kTipSeconds;
  notes->mark_power_up_tip_shown();  // seen now, so never again, whatever comes next
}

void Game::lay_out_tip() {
  engine::Element* tip = find_child(names::kPowerUpTip, false);
  auto* first = tip ? tip->find_as<engine::Label>(names::kText + std::string("1")) : nullptr;
  auto* cost = tip ? tip->find_as<engine::Label>(names::kText + std::string("2")) : nullptr;
  auto* rest = tip ? tip->find_as<engine::Label>(names::kTipSecondLine) : nullptr;
  engine::Font* f = first ? first->font() : nullptr;
  if (!f || !cost || !rest) return;
  // What it does, whole: kept from the layout's words, which the first line may part.
  if (tip_words_.empty()) tip_words_ = first->text();
  const Vec2 card = tip->size();
  const float width = card.x - 2 * kTipPadding;
  // On one line where a smaller size fits it; else on two, each as large as both allow.
  f->set_size(kTipPx);
  f->shrink_to_fit(tip_words_, width, kTipSmallestPx);
  TwoLines words{tip_words_, {}};
  if (f->text_width(tip_words_) > width) {
    f->set_size(kTipPx);
    words = break_in_two(*f, tip_words_, width);
  }
  for (const std::string& line : {words.one, words.two, cost->text()}) f->shrink_to_fit(line, width, kTipSmallestPx);
  first->set_text(words.one);
  rest->set_text(words.two);
  rest->set_visible(!words.two.empty());
  // The lines one under the other, in the middle of the card.
  std::vector<engine::Label*> lines{first};
  if (!words.two.empty()) lines.push_back(rest);
  lines.push_back(cost);
  const float line = std::min(kTipLine, (card.y - 8) / static_cast<float>(lines.size()));
  float y = (card.y - line * static_cast<float>(lines.size())) / 2;
  for (engine::Label* l : lines) {
    l->set_position({0, y});
    l->set_size({card.x, line});
    y += line;
  }
}

void Game::end_tip() {
  if (engine::Element* tip = find_child(names::kPowerUpTip, false)) tip->hide();
  tip_until_ = -1;
}

void Game::offer_numbers() {
  engine::App& a = *engine::app_of(*this);
  Settings* notes = settings(a);
  auto* offer = find_as<engine::Popup>(names::kNumbersOffer);
  if (!offer || !notes || notes->numbers() || notes->values().numbers_offer || closest_ >= kTellApart) return;
  offer->popup();
  if (auto* take = offer->find_as<engine::Button>(names::kOfferTake)) {
    take->activated.connect(this, [this] { answer_offer(true); });
    a.focus().set(take);  // a player of the keys answers first
  }
  if (auto* decline = offer->find_as<engine::Button>(names::kOfferDecline))
    decline->activated.connect(this, [this] { answer_offer(false); });
}

void Game::answer_offer(bool take) {
  engine::App& a = *engine::app_of(*this);
  if (Settings* notes = settings(a)) notes->answer_numbers_offer(take);
  if (auto* offer = find_child(names::kNumbersOffer, false)) offer->hide();
  tip_power_up();
  // The toggle shows the numbers as they are now.
  if (auto* toggle = get_as<engine::Button>(std::string(names::kTopBar) + "/" + names::kNumbersToggle); toggle && take)
    toggle->set_pressed(true);
  show_numbers();
}

void Game::init_power_ups() {
  auto* slot = find_as<PowerUpSlot>(names::kPowerUpSlot);
  engine::App* app = engine::app_of(*this);
  if (!slot || !app) return;
  if (auto token = app->instance(layouts::kHueSortToken)) slot->add_child(std::move(token));
  slot->set_token_home(slot->global_position());
}

bool Game::complete() const { return board.complete(); }

void Game::process(double) {
  engine::App& a = *engine::app_of(*this);
  Global* g = global(a);
  if (g) {
    if (auto* l = get_as<engine::Label>(names::kMovesCounter)) l->set_text(std::to_string(g->moves));
    if (auto* l = get_as<engine::Label>(names::kScoreCounter)) l->set_text(std::to_string(g->score));
  }
  if (!completed && complete()) {
    completed = true;
    // The keys are done with this board: the ring goes, and the next key finds nothing to do.
    a.focus().hide_ring();
    completion();
  }
  if (auto* reveal = find_as<Reveal>(names::kReveal); reveal && !points_quieted_ && reveal->elapsed() >= kRevealDelay) quiet_points();
  show_numbers();
  follow_focus();
  show_guides();
  if (hint_active_) move_hint();
  if (tip_until_ >= 0) {
    // It gives way to the time, and to a mouse that rests on anything but the token.
    const engine::Element* over = a.hovered();
    if (a.now() >= tip_until_ || (over && !dynamic_cast<const PowerUpToken*>(over))) end_tip();
    else a.keep_awake();
  }
  // What the token costs stands beside it for as long as it is there.
  if (auto* slot = find_as<PowerUpSlot>(names::kPowerUpSlot))
    if (engine::Element* cost = slot->find_child(names::kCostPill, false))
      cost->set_visible(slot->token() && !slot->token()->queued_for_removal());
}

void Game::show_numbers() {
  engine::App* app = engine::app_of(*this);
  Settings* player_settings = app ? settings(*app) : nullptr;
  const bool on = player_settings && player_settings->numbers();
  // A number is written once, when its square or ball first shows; colours never change.
  auto write_number = [this](engine::Label& l, ColorId id, Color c, bool ball) {
    if (!l.text().empty()) return true;
    int n = board.number_of(id);
    if (n == 0) return false;
    l.set_text(std::to_string(n));
    if (ball) {
      l.set_font_color(ink(c, kBallNumberContrast));
      l.set_outline_color(halo(c, l.font_color()));
    } else {
      const HaloedInk t = quiet_ink(c, kSquareNumberContrast, kSquareShade);
      l.set_font_color(t.ink);
      if (t.halo) {
        l.set_outline_color(*t.halo);
        l.set_outline_size(2);
      }
    }
    return true;
  };
  for (Cell c : board.cells_in_column_order()) {
    Square* sq = board.at(c);
    const ColorId id = *board.color_at(c);
    if (auto* l = sq ? sq->find_as<engine::Label>(names::kNumber) : nullptr)
      l->set_visible(on && !board.model().filled(c) && write_number(*l, id, board.tint(id), false));
  }
  for_each_ball(get(names::kTrayBox), [&](Ball& b) {
    if (auto* l = b.find_as<engine::Label>(names::kNumber)) l->set_visible(on && write_number(*l, b.color_id(), b.color(), true));
  });
}

void Game::follow_focus() {
  // A ball let go by the keys stays on the board: the focus moves on to the next ball of
  // the tray (the one that took its cell, if any), never to the token by surprise.
  engine::Focus& focus = engine::app_of(*this)->focus();
  auto* placed = dynamic_cast<Ball*>(focus.current());
  if (!placed || !placed->disabled()) return;
  std::vector<Ball*> balls;
  std::size_t after = 0;
  for_each_ball(get(names::kTrayBox), [&](Ball& b) {
    if (&b == placed) after = balls.size();
    if (engine::Focus::can_focus(b)) balls.push_back(&b);
  });
  if (!balls.empty()) focus.set(balls[after % balls.size()]);
}

Ball* Game::dragged_ball() const {
  Ball* held = nullptr;
  for_each_ball(get(names::kTrayBox), [&](Ball& b) {
    if (!held && b.moving) held = &b;
  });
  return held;
}

void Game::show_guides() {
  engine::App& a = *engine::app_of(*this);
  const Vec2 cell{board.offset(), board.offset()};
  // A dragged ball's centre is under the pointer: a release there is judged on this cell.
  if (engine::Element* target = find_child(names::kDropTarget, false)) {
    Cell c = board.cell_at(a.pointer_position());
    bool show = dragged_ball() && board.model().on_board(c);
    if (show) {
      // A little larger than the cell, so it shows round the ball over it.
      const Vec2 m = cell * kTargetMargin;
      target->set_size(cell + m * 2);
      target->set_global_position(board.cell_global_position(c) - m);
    }
    target->set_visible(show);
  }
  if (engine::Element* mark = find_child("cursor", false)) {
    bool show = a.focus().ring_shown() && board.offset() > 0;
    if (show) {
      mark->set_size(cell);
      mark->set_global_position(board.cell_global_position(cursor));
    }
    mark->set_visible(show);
  }
}

void Game::move_hint() {
  engine::App& a = *engine::app_of(*this);
  if (a.now() < next_hint_at_) return;
  next_hint_at_ = a.now() + kHintInterval;
  auto* hint = find_as<engine::Sprite>(names::kHint);
  auto* anim = hint ? hint->find_as<engine::Animator>("Animator") : nullptr;
  if (!anim) return;
  // The first ball at rest in the tray that has an empty square of its colour.
  Ball* ball = nullptr;
  Square* destination = nullptr;
  for_each_ball(get(names::kTrayBox), [&](Ball& b) {
    if (ball || b.disabled() || b.moving || (b.animator() && b.animator()->running())) return;
    for (Cell c : board.cells_in_column_order())
      if (board.accepts(c, b.color_id())) {
        ball = &b;
        destination = board.at(c);
        return;
      }
  });
  if (!ball) return;
  const Vec2 from = ball->global_rect().center(), to = destination->global_rect().center();
  hint->set_self_modulate(ball->color());
  hint->set_modulate(engine::colors::transparent);
  hint->show();
  anim->animate_float(
      hint,
      [hint, from, to](float t) {
        // Fades in over the ball, glides, and fades out over the square.
        float k = static_cast<float>(engine::ease(engine::Curve::quint, engine::Ease::in_out, std::clamp((t - 0.15f) / 0.65f, 0.0f, 1.0f)));
        float alpha = std::min({1.0f, t / 0.15f, (1.0f - t) / 0.2f});
        hint->set_global_position(from + (to - from) * k - hint->size() * 0.5f);
        hint->set_modulate(engine::colors::white.with_alpha(0.7f * alpha));
      },
      0, 1, kHintGlide, engine::Curve::linear, engine::Ease::in_out);
  anim->start();
}

void Game::end_hint() {
  if (!hint_active_) return;
  hint_active_ = false;
  if (auto* hint = find_child(names::kHint, false)) {
    if (auto* anim = hint->find_as<engine::Animator>("Animator")) anim->stop_all();
    hint->hide();
  }
}

bool Game::key_pressed(const engine::InputEvent& key) {
  // A finished board takes no key: a Return meant for the results screen must not spend
  // the token and cost the rating five moves.
  if (complete()) return true;
  engine::App& a = *engine::app_of(*this);
  engine::Focus& focus = a.focus();
  Cell step{0, 0};
  switch (key.key) {
    case engine::Key::left: step = {-1, 0}; break;
    case engine::Key::right: step = {1, 0}; break;
    case engine::Key::up: step = {0, -1}; break;
    case engine::Key::down: step = {0, 1}; break;
    case engine::Key::enter:
    case engine::Key::space: {
      auto* ball = dynamic_cast<Ball*>(focus.current());
      if (!ball || !focus.ring_shown()) return false;  // buttons and the token as anywhere
      a.press_and_release(ball, cell_center(board, cursor));
      return true;
    }
    default: return false;
  }
  if (!focus.ring_shown()) {
    focus.show(*this);  // the first key only shows the focus and the cursor
    return true;
  }
  cursor.column = std::clamp(cursor.column + step.column, 0, std::max(0, board.width() - 1));
  cursor.row = std::clamp(cursor.row + step.row, 0, std::max(0, board.height() - 1));
  return true;
}

void Game::quiet_points() {
  points_quieted_ = true;
  for (Cell c : board.cells_in_column_order())
    if (Square* sq = board.at(c)) {
      if (engine::Animator* anim = sq->animator()) anim->stop_all();
      if (engine::Element* p = sq->points_popup()) p->set_modulate(engine::colors::transparent);
      if (engine::Element* fx = sq->flash()) fx->set_modulate(engine::colors::transparent);
    }
}

void Game::completion() {
  if (auto* reveal = find_as<Reveal>(names::kReveal)) reveal->start();
  if (auto* name_label = find_as<engine::Label>(names::kPictureName)) {
    name_label->show();
    if (auto* anim = name_label->find_as<engine::Animator>("Animator")) {
      anim->animate(name_label, engine::Property::scale, Vec2{0.2f, 0.2f}, Vec2{1, 1}, 2.5, engine::Curve::bounce, engine::Ease::out);
      anim->start();
    }
  }
  if (auto* m = find_as<engine::SoundPlayer>("Music")) m->stop();
  if (auto* s = find_as<engine::SoundPlayer>("Sound")) {
    s->stop();
    s->set_stream(sounds::kLevelComplete);
    s->play();
  }
  hand_over_rating(false);
}

// Nothing earned waits on the completion sound or the results screen: the board's rating
// is recorded at completion, and again when the screen goes, by the results screen or by
// the back guard or at the end of the game, with the moves as the results screen counts
// them; each is saved on the frame after (or at exit). The results screen only shows it;
// its own hand-over is then no rise.
void Game::hand_over_rating(bool moves_final) {
  engine::App* app = engine::app_of(*this);
  Global* g = app ? global(*app) : nullptr;
  if (!g) return;
  int moves = g->moves;
  // The start token may still be let go until the screen goes, and its moves count: the
  // rating sure at completion is the one it would leave (it is used up by that release).
  auto* slot = find_as<PowerUpSlot>(names::kPowerUpSlot);
  if (!moves_final && slot && slot->token() && !slot->token()->queued_for_removal()) moves += kPowerUpCost;
  // The daily board's result is its own, kept apart from the stars table.
  if (g->selection.daily_day) {
    if (Daily* d = daily(*app)) d->finish(*g->selection.daily_day, moves, g->total_squares);
    return;
  }
  g->save_game_next_frame(stars_earned(g->total_squares, moves));
}

void Game::exited() {
  if (completed) hand_over_rating(true);
}

Global* Game::counters() const {
  engine::App* app = engine::app_of(*this);
  return app ? global(*app) : nullptr;
}

std::optional<Vec2> Game::drop(Ball& ball, Vec2 centre) {
  const DropResult result = board.judge_drop(&ball, centre, ball.color_id());
  if (Global* g = counters()) {
    if (result.on_board) g->moves += 1;  // every drop on the board is a move
    g->score += result.points;
  }
  return result.corner;
}

void Game::spend_moves(int moves) {
  if (Global* g = counters()) g->moves += moves;
}

void Game::on_sound_finished() {
  engine::App* app = engine::app_of(*this);
  if (completed && app) app->change_scene(layouts::kResultsScreen);
}

void Game::turn(bool landscape) {
  // The containers have their new places: the board's origin first, then every ball to
  // its place there. A ball on the board goes with its square, one in the tray (or on its
  // way back to it) to its cell, which is now the same cell seen the other way round; a
  // ball under the pointer stays under it.
  board.resize(get(names::kBoardBox));
  tray.set_across(!landscape);
  for (Cell c : board.cells_in_column_order())
    if (Square* sq = board.at(c); sq && sq->ball) sq->ball->place_at(board.cell_global_position(c));
  for_each_ball(get(names::kTrayBox), [](Ball& b) {
    if (b.placed() || !b.initial_position) return;
    b.initial_position = Vec2{b.initial_position->y, b.initial_position->x};
    if (b.moving) return;
    b.place_at(*b.initial_position + (b.parent() ? b.parent()->global_position() : Vec2{}));
  });
  // The hint's glide was between the old places: it starts again at its next time.
  if (engine::Element* hint = find_child(names::kHint, false)) {
    if (auto* anim = hint->find_as<engine::Animator>("Animator")) anim->stop_all();
    hint->hide();
  }
  // The tip's lines in its card's new shape.
  lay_out_tip();
  // The picture's name in the band it has now.
  if (auto* name_label = find_as<engine::Label>(names::kPictureName); name_label && name_label->font()) {
    name_label->font()->set_size(kPictureNamePx);
    name_label->font()->shrink_to_fit(name_label->text(), name_label->size().x - kNameMargin, kNameSmallestPx);
  }
}

void Game::resize() {
  board.resize(get(names::kBoardBox));
  if (auto* slot = find_as<PowerUpSlot>(names::kPowerUpSlot)) slot->set_token_home(slot->global_position());
}

void Game::describe(nlohmann::json& out) const {
  engine::App* app = engine::app_of(*this);
  const Settings* player_settings = app ? settings(*app) : nullptr;
  const bool numbers = player_settings && player_settings->numbers();
  nlohmann::json b;
  b["x_start"] = board.x_start();
  b["y_start"] = board.y_start();
  b["offset"] = board.offset();
  b[keys::kFilledSquares] = board.filled_squares();
  nlohmann::json squares = nlohmann::json::array();
  for (Cell c : board.cells_in_column_order()) {
    const ColorId id = *board.color_at(c);
    squares.push_back({{"cell", {c.column, c.row}}, {"color", board.tint(id).to_hex()}, {"ball", board.model().filled(c)}});
    if (numbers) squares.back()["number"] = board.number_of(id);
  }
  b["squares"] = squares;
  out["board"] = b;

  nlohmann::json balls = nlohmann::json::array();
  for_each_ball(get(names::kTrayBox), [&](const Ball& ball) {
    if (ball.disabled()) return;
    nlohmann::json j;
    ball.describe_into(j);
    if (numbers) j["number"] = board.number_of(ball.color_id());
    balls.push_back(j);
  });
  out["tray"] = {{"balls", balls}, {"waiting", tray.waiting_groups()}};

  // The focused ball says which one it is.
  if (app && out.contains("focus") && out["focus"].is_object())
    if (auto* ball = dynamic_cast<const Ball*>(app->focus().current())) {
      out["focus"]["color"] = ball->color().to_hex();
      if (numbers) out["focus"]["number"] = board.number_of(ball->color_id());
    }

  nlohmann::json gj;
  gj[keys::kCompleted] = completed;
  // `text` as the level table spells it, `shown` as the player reads it.
  if (auto* name_label = find_as<engine::Label>(names::kPictureName))
    gj[keys::kPictureName] = {{"text", picture_name_}, {"shown", name_label->text()}, {"visible", name_label->visible()}};
  if (auto* l = get_as<engine::Label>(names::kMovesCounter))
    gj[keys::kMoves] = {{"text", l->text()}, {"font_size", l->font() ? l->font()->size() : 0}};
  if (auto* l = get_as<engine::Label>(names::kScoreCounter))
    gj[keys::kScore] = {{"text", l->text()}, {"font_size", l->font() ? l->font()->size() : 0}};
  auto* slot = find_as<PowerUpSlot>(names::kPowerUpSlot);
  gj[keys::kPowerUp] = slot && slot->token() && !slot->token()->queued_for_removal();
  const engine::Element* cost = slot ? slot->find_child(names::kCostPill, false) : nullptr;
  const auto* cost_label = cost ? cost->get_as<engine::Label>(names::kText) : nullptr;
  gj[keys::kCost] = cost_label && cost->visible() ? nlohmann::json(cost_label->text()) : nlohmann::json(nullptr);
  gj["cursor"] = {cursor.column, cursor.row};
  const engine::Element* target = find_child(names::kDropTarget, false);
  if (target && target->visible()) {
    Cell c = board.cell_at(target->global_rect().center());
    gj[keys::kTarget] = {c.column, c.row};
  } else {
    gj[keys::kTarget] = nullptr;
  }
  if (const auto* reveal = find_as<Reveal>(names::kReveal)) reveal->describe(gj[names::kReveal]);
  const engine::Element* offer = find_child(names::kNumbersOffer, false);
  gj[names::kNumbersOffer] = {{"shown", offer && offer->visible()}, {"closest", closest_}};
  describe_tooltip(*this, gj);
  const engine::Element* tip = find_child(names::kPowerUpTip, false);
  gj[names::kPowerUpTip] = tip && tip->visible();
  const engine::Element* hint = find_child(names::kHint, false);
  gj[keys::kHint] = {{keys::kActive, hint_active_}, {"visible", hint && hint->visible()}};
  out["game"] = gj;
}

}  // namespace game
