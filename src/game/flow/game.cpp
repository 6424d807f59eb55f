#include "game/flow/game.hpp"

#include <algorithm>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app.hpp"
#include "engine/core/animator.hpp"
#include "engine/core/easing.hpp"
#include "engine/core/parts.hpp"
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
void for_each_ball(const engine::Element& tray, F&& f) {
  for (auto& c : tray.children())
    if (auto* b = dynamic_cast<Ball*>(c.get()); b && !b->queued_for_removal()) f(*b);
}

}  // namespace

Game::Game() : engine::ColorRect("Game", engine::Color::hex("fbf3ea")) {}

void Game::bind_parts() {
  using engine::bind_part;
  const std::string top_bar = std::string(names::kTopBar) + "/";
  const std::string slot = top_bar + names::kPowerUpSlot, cost = slot + "/" + names::kCostPill;
  const std::string tip = std::string(names::kPowerUpTip) + "/", offer = std::string(names::kNumbersOffer) + "/";
  parts_.board_box = &bind_part<engine::Container>(*this, names::kBoardBox);
  parts_.tray_box = &bind_part<engine::Container>(*this, names::kTrayBox);
  parts_.target = &bind_part<engine::Sprite>(*this, names::kDropTarget);
  parts_.cursor = &bind_part<engine::Sprite>(*this, names::kCursor);
  parts_.hint = &bind_part<engine::Sprite>(*this, names::kHint);
  parts_.hint_glide = &bind_part<engine::Animator>(*this, names::kHintAnimator);
  parts_.scoreboard = &bind_part<Scoreboard>(*this, names::kScoreboardPath);
  parts_.numbers_toggle = &bind_part<engine::Button>(*this, top_bar + names::kNumbersToggle);
  parts_.slot = &bind_part<PowerUpSlot>(*this, slot);
  parts_.cost = &bind_part<engine::Sprite>(*this, cost);
  parts_.cost_label = &bind_part<engine::Label>(*this, cost + "/" + names::kText);
  parts_.picture_name = &bind_part<engine::Label>(*this, names::kPictureName);
  parts_.name_bounce = &bind_part<engine::Animator>(*this, std::string(names::kPictureName) + "/" + names::kAnimator);
  parts_.reveal = &bind_part<Reveal>(*this, names::kReveal);
  parts_.tip = &bind_part<engine::Sprite>(*this, names::kPowerUpTip);
  parts_.tip_first = &bind_part<engine::Label>(*this, tip + names::kTipFirstLine);
  parts_.tip_second = &bind_part<engine::Label>(*this, tip + names::kTipSecondLine);
  parts_.tip_cost = &bind_part<engine::Label>(*this, tip + names::kTipCost);
  parts_.offer = &bind_part<engine::Popup>(*this, names::kNumbersOffer);
  parts_.offer_take = &bind_part<engine::Button>(*this, offer + names::kOfferTake);
  parts_.offer_decline = &bind_part<engine::Button>(*this, offer + names::kOfferDecline);
  parts_.music = &bind_part<engine::SoundPlayer>(*this, names::kMusic);
  parts_.sound = &bind_part<engine::SoundPlayer>(*this, names::kSound);
}

void Game::ready() {
  bind_parts();
  engine::App& a = *engine::app_of(*this);
  Global* g = global(a);
  if (g) {
    g->moves = 0;
    g->score = 0;
  }
  a.window_resized.connect(this, [this](Vec2) { resize(); });
  set_up_board(a, g);
  if (layouts::Arrangement* arrange = layouts::arrangement_of(*this))
    arrange->turned.connect(this, [this](bool landscape) { turn(landscape); });
  init_power_ups();
  parts_.sound->finished.connect(this, [this] { on_sound_finished(); });
  start_hint(a, g);
  show_numbers();  // already in the first frame drawn
  closest_ = closest_difference(board.model().colors()).value_or(100.0);
  offer_numbers();
  tip_power_up();
  a.element_pressed.connect(this, [this](engine::Element*) { end_tip(); });
}

void Game::tip_power_up() {
  engine::App& a = *engine::app_of(*this);
  Settings* notes = settings(a);
  if (!notes || notes->values().power_up_tip || parts_.offer->visible() || !parts_.slot->token()) return;
  lay_out_tip();
  parts_.tip->show();
  tip_until_ = a.now() + kTipSeconds;
  notes->mark_power_up_tip_shown();  // seen now, so never again, whatever comes next
}

void Game::lay_out_tip() {
  engine::Label* first = parts_.tip_first;
  engine::Label* rest = parts_.tip_second;
  engine::Label* cost = parts_.tip_cost;
  engine::Font* f = first->font();
  if (!f) return;
  // What it does, whole: kept from the layout's words, which the first line may part.
  if (tip_words_.empty()) tip_words_ = first->text();
  const Vec2 card = parts_.tip->size();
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
  parts_.tip->hide();
  tip_until_ = -1;
}

void Game::offer_numbers() {
  engine::App& a = *engine::app_of(*this);
  Settings* notes = settings(a);
  if (!notes || notes->numbers() || notes->values().numbers_offer || closest_ >= kTellApart) return;
  parts_.offer->popup();
  parts_.offer_take->activated.connect(this, [this] { answer_offer(true); });
  a.focus().set(parts_.offer_take);  // a player of the keys answers first
  parts_.offer_decline->activated.connect(this, [this] { answer_offer(false); });
}

void Game::answer_offer(bool take) {
  engine::App& a = *engine::app_of(*this);
  if (Settings* notes = settings(a)) notes->answer_numbers_offer(take);
  parts_.offer->hide();
  tip_power_up();
  // The toggle shows the numbers as they are now.
  if (take) parts_.numbers_toggle->set_pressed(true);
  show_numbers();
}

void Game::init_power_ups() {
  engine::App* app = engine::app_of(*this);
  if (!app) return;
  PowerUpSlot& slot = *parts_.slot;
  if (auto token = app->instance(layouts::kHueSortToken)) slot.hold(std::move(token));
  slot.set_token_home(slot.global_position());
}

// The board and the tray from the level's record, or the default board (a square in every
// cell, palette colours); the picture's name and the reveal's picture from the same.
void Game::set_up_board(engine::App& a, Global* g) {
  engine::Label& name_label = *parts_.picture_name;
  name_label.hide();
  Pattern pattern;
  for (PatternCell& h : pattern) h.kind = PatternCell::Kind::generated;
  bool random_colors = true;
  if (g)
    if (const LevelRecord* rec = find_level(g->selection.family, g->selection.level_number)) {
      pattern = rec->pattern;
      random_colors = rec->random_colors;
      picture_name_ = rec->name;
      name_label.set_text(picture_name(a, rec->name));
    }
  // The name keeps its full size where it fits, and shrinks where it is a long one.
  if (name_label.font()) name_label.font()->shrink_to_fit(name_label.text(), name_label.size().x - kNameMargin, kNameSmallestPx);

  // A new order of colours and groups every game; the daily board's is the day's own, the
  // same for every player on that date.
  if (g && g->selection.daily_day)
    a.random().seed(board_of_day(*g->selection.daily_day).seed);
  else
    a.randomize();
  board.init(parts_.board_box, kBoardColumns, kBoardRows, pattern, random_colors);
  tray.set_across(!a.landscape());
  tray.init(parts_.tray_box, kTrayColumns, kTrayRows, board);
  if (g) g->total_squares = board.square_count();
  // The picture as the board shows it now, before any power-up moves its squares; a
  // random board's colours in their gradient.
  auto* rc = random_color(a);
  parts_.reveal->gradient = random_colors;
  parts_.reveal->cells = random_colors ? gradient_of(board, rc ? rc->get_hue_range(g ? g->selection.family : "") : std::array<int, 2>{0, 360})
                                       : picture_of(board);
}

// The first hint waits for the first press of a ball, from the pointer or a key.
void Game::start_hint(engine::App& a, Global* g) {
  hint_active_ = g && no_ratings(*g) && board.square_count() > 0;
  next_hint_at_ = a.now() + kHintDelay;
  a.element_pressed.connect(this, [this](engine::Element* e) {
    if (dynamic_cast<Ball*>(e)) end_hint();
  });
  parts_.hint_glide->finished.connect(this, [this](int) { parts_.hint->hide(); });
}

bool Game::complete() const { return board.complete(); }

void Game::process(double) {
  engine::App& a = *engine::app_of(*this);
  Global* g = global(a);
  if (g) {
    parts_.scoreboard->moves().set_text(std::to_string(g->moves));
    parts_.scoreboard->score().set_text(std::to_string(g->score));
  }
  if (!completed && complete()) {
    completed = true;
    // The keys are done with this board: the ring goes, and the next key finds nothing to do.
    a.focus().hide_ring();
    completion();
  }
  if (!points_quieted_ && parts_.reveal->elapsed() >= kRevealDelay) quiet_points();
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
  const PowerUpToken* token = parts_.slot->token();
  parts_.cost->set_visible(token && !token->queued_for_removal());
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
    if (engine::Label* l = sq ? sq->number() : nullptr)
      l->set_visible(on && !board.model().filled(c) && write_number(*l, id, board.tint(id), false));
  }
  for_each_ball(*parts_.tray_box, [&](Ball& b) {
    if (engine::Label* l = b.number()) l->set_visible(on && write_number(*l, b.color_id(), b.color(), true));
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
  for_each_ball(*parts_.tray_box, [&](Ball& b) {
    if (&b == placed) after = balls.size();
    if (engine::Focus::can_focus(b)) balls.push_back(&b);
  });
  if (!balls.empty()) focus.set(balls[after % balls.size()]);
}

Ball* Game::dragged_ball() const {
  Ball* held = nullptr;
  for_each_ball(*parts_.tray_box, [&](Ball& b) {
    if (!held && b.moving) held = &b;
  });
  return held;
}

void Game::show_guides() {
  engine::App& a = *engine::app_of(*this);
  const Vec2 cell{board.offset(), board.offset()};
  // A dragged ball's centre is under the pointer: a release there is judged on this cell.
  engine::Sprite& target = *parts_.target;
  const Cell c = board.cell_at(a.pointer_position());
  const bool over_board = dragged_ball() && board.model().on_board(c);
  if (over_board) {
    // A little larger than the cell, so it shows round the ball over it.
    const Vec2 m = cell * kTargetMargin;
    target.set_size(cell + m * 2);
    target.set_global_position(board.cell_global_position(c) - m);
  }
  target.set_visible(over_board);
  engine::Sprite& mark = *parts_.cursor;
  const bool keyed = a.focus().ring_shown() && board.offset() > 0;
  if (keyed) {
    mark.set_size(cell);
    mark.set_global_position(board.cell_global_position(cursor));
  }
  mark.set_visible(keyed);
}

void Game::move_hint() {
  engine::App& a = *engine::app_of(*this);
  if (a.now() < next_hint_at_) return;
  next_hint_at_ = a.now() + kHintInterval;
  engine::Sprite* hint = parts_.hint;
  engine::Animator* anim = parts_.hint_glide;
  // The first ball at rest in the tray that has an empty square of its colour.
  Ball* ball = nullptr;
  Square* destination = nullptr;
  for_each_ball(*parts_.tray_box, [&](Ball& b) {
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
  parts_.hint_glide->stop_all();
  parts_.hint->hide();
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
  parts_.reveal->start();
  parts_.picture_name->show();
  parts_.name_bounce->animate(parts_.picture_name, engine::Property::scale, Vec2{0.2f, 0.2f}, Vec2{1, 1}, 2.5, engine::Curve::bounce,
                              engine::Ease::out);
  parts_.name_bounce->start();
  parts_.music->stop();
  parts_.sound->stop();
  parts_.sound->set_stream(sounds::kLevelComplete);
  parts_.sound->play();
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
  const PowerUpToken* token = parts_.slot->token();
  if (!moves_final && token && !token->queued_for_removal()) moves += kPowerUpCost;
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
  board.resize(parts_.board_box);
  tray.set_across(!landscape);
  for (Cell c : board.cells_in_column_order())
    if (Square* sq = board.at(c); sq && sq->ball) sq->ball->place_at(board.cell_global_position(c));
  for_each_ball(*parts_.tray_box, [](Ball& b) {
    if (b.placed() || !b.initial_position) return;
    b.initial_position = Vec2{b.initial_position->y, b.initial_position->x};
    if (b.moving) return;
    b.place_at(*b.initial_position + (b.parent() ? b.parent()->global_position() : Vec2{}));
  });
  // The hint's glide was between the old places: it starts again at its next time.
  parts_.hint_glide->stop_all();
  parts_.hint->hide();
  // The tip's lines in its card's new shape.
  lay_out_tip();
  // The picture's name in the band it has now.
  if (engine::Font* f = parts_.picture_name->font()) {
    f->set_size(kPictureNamePx);
    f->shrink_to_fit(parts_.picture_name->text(), parts_.picture_name->size().x - kNameMargin, kNameSmallestPx);
  }
}

void Game::resize() {
  board.resize(parts_.board_box);
  parts_.slot->set_token_home(parts_.slot->global_position());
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
  for_each_ball(*parts_.tray_box, [&](const Ball& ball) {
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
  const engine::Label& name_label = *parts_.picture_name;
  gj[keys::kPictureName] = {{"text", picture_name_}, {"shown", name_label.text()}, {"visible", name_label.visible()}};
  auto counter = [](const engine::Label& l) { return nlohmann::json{{"text", l.text()}, {"font_size", l.font() ? l.font()->size() : 0}}; };
  gj[keys::kMoves] = counter(parts_.scoreboard->moves());
  gj[keys::kScore] = counter(parts_.scoreboard->score());
  const PowerUpToken* token = parts_.slot->token();
  gj[keys::kPowerUp] = token && !token->queued_for_removal();
  gj[keys::kCost] = parts_.cost->visible() ? nlohmann::json(parts_.cost_label->text()) : nlohmann::json(nullptr);
  gj["cursor"] = {cursor.column, cursor.row};
  if (parts_.target->visible()) {
    Cell c = board.cell_at(parts_.target->global_rect().center());
    gj[keys::kTarget] = {c.column, c.row};
  } else {
    gj[keys::kTarget] = nullptr;
  }
  parts_.reveal->describe(gj[names::kReveal]);
  gj[names::kNumbersOffer] = {{"shown", parts_.offer->visible()}, {"closest", closest_}};
  describe_tooltip(*this, gj);
  gj[names::kPowerUpTip] = parts_.tip->visible();
  gj[keys::kHint] = {{keys::kActive, hint_active_}, {"visible", parts_.hint->visible()}};
  out["game"] = gj;
}

}  // namespace game
