// The daily picture's layouts: its tile on the main menu with the streak under it, and the
// daily screen (see menus/daily_screen.hpp), on the portrait and the landscape design.
#include <memory>
#include <string>

#include "engine/widgets/label.hpp"
#include "engine/widgets/sprite.hpp"
#include "game/daily/daily.hpp"
#include "game/language/language.hpp"
#include "game/layouts/menu_parts.hpp"
#include "game/menus/button.hpp"
#include "game/menus/daily_screen.hpp"
#include "game/menus/level_choice.hpp"
#include "game/menus/star_badge.hpp"
#include "game/pictures/textures.hpp"
#include "game/ui/inks.hpp"
#include "game/ui/names.hpp"
#include "game/ui/paths.hpp"
#include "game/ui/place.hpp"
#include "game/ui/texts.hpp"

namespace game::layouts {

using namespace engine;

namespace {

// The tiles' grounds. Each call to add_word_tile passes a deeper hue beside one of them, from
// which ink_on draws the icon's and the word's colour.
const Color kLilac = Color::hex("e6defb");
const Color kMint = Color::hex("b9ead3");

// Text on the daily tiles shrinks to fit, never below this size.
constexpr int kWordSmallestPx = 24;

// A wide tile with its icon at the left and its word beside it (in the player's language).
game::Button* add_word_tile(App& a, Element* parent, const char* name, const char* icon_texture, const std::string& word,
                            Color tile, Color hue, Vec2 size, int font_px, float icon_side = 84) {
  // Made without a target; a caller whose tile leads to a screen sets load_scene afterwards, as
  // add_daily_entry does.
  auto* b = parent->add_child(std::make_unique<game::Button>(name, "", textures::kPlayTile));
  b->set_size(size);
  b->set_self_modulate(tile);
  const Color ink = ink_on(tile, hue);
  // The icon keeps at least 20 pixels above and below: a tile 130 high allows 90, so the usual 84
  // stands.
  const float side = std::min(icon_side, size.y - 40);
  auto* icon = b->add_child(std::make_unique<Sprite>(names::kIcon, icon_texture));
  icon->set_position({24, (size.y - side) / 2});
  icon->set_size({side, side});
  icon->set_self_modulate(ink);
  Font* font = a.make_font(*b, font_px);
  // The word gets what the icon leaves, less 12 at the right edge. For the copy tile, 360 wide
  // with an icon of 60, it starts at 88 and has 260.
  const float text_x = 24 + side + 4, text_w = size.x - text_x - 12;
  // The font is made for this tile alone, so shrinking it to a long translation leaves the other
  // tiles' words as they are.
  font->shrink_to_fit(word, text_w, kWordSmallestPx);
  add_label(b, "Label", font, word, {text_x, 0}, {text_w, size.y}, ink);
  return b;
}

// Builds the screen's parts and gives each its two places, portrait first, landscape second. The
// date, the result, the streak lines and the copy note start with empty text. Labels take an empty
// position and size in add_label because the arrangement places them.
std::unique_ptr<Element> build_daily_screen(App& a) {
  auto root = std::make_unique<DailyScreen>();
  Arrangement& arrange = arrangement(a, *root);
  // Portrait: the title, the date, the day's card, the streak and the buttons in one
  // column. Landscape: the card at the left, the streak and the buttons at the right.
  Element* panel = titled_panel(a, arrange, *root, {"efe8ff", "e3f3fb", "fff0e6"}, tr(a, texts::kDailyTitle));
  // There may be no Daily; the day then counts as not played and Play stands alone.
  const Daily* d = daily(a);
  const bool played = d && d->played_today();

  Font* caption = a.make_font(*root, 32);
  arrange.add(add_label(panel, names::kDailyDate, caption, "", {}, {}, kCaption), Pin::inside, {{40, 170}, {640, 50}},
              {{160, 132}, {400, 44}});

  auto* card = panel->add_child(std::make_unique<Sprite>(names::kDailyCard, textures::kBoxPanel));
  card->set_self_modulate(colors::white);
  arrange.add(card, Pin::inside, {{110, 240}, {500, 540}}, {{60, 190}, {460, 500}});
  auto* thumbnail = card->add_child(std::make_unique<Thumbnail>());
  // Places on the card count from the card's own corner. The picture is centred on both widths:
  // (500 - 320) / 2 = 90 and (460 - 320) / 2 = 70.
  arrange.add(thumbnail, Pin::inside, {{90, 30}, {320, 320}}, {{70, 24}, {320, 320}});
  auto* badge = card->add_child(make_star_badge(48));
  // 144 is three star places of 48, so it must change together with the badge's size above.
  arrange.add(badge, Pin::inside, {{(500 - 144) / 2.0f, 372}, badge->size()}, {{(460 - 144) / 2.0f, 356}, badge->size()});
  Font* result_font = a.make_font(*root, 34);
  arrange.add(add_label(card, names::kDailyResult, result_font, "", {}, {}, kInk), Pin::inside, {{0, 440}, {500, 60}},
              {{0, 420}, {460, 56}});

  Font* streak_font = a.make_font(*root, 40);
  arrange.add(add_label(panel, names::kStreak, streak_font, "", {}, {}, kInk), Pin::inside, {{40, 800}, {640, 50}},
              {{600, 220}, {640, 50}});
  Font* best_font = a.make_font(*root, 30);
  arrange.add(add_label(panel, names::kBestStreak, best_font, "", {}, {}, kCaption), Pin::inside, {{40, 852}, {640, 40}},
              {{600, 274}, {640, 40}});

  // Play, and once the day is played the copy beside it.
  const Vec2 play_size{260, 130}, copy_size{360, 130};
  auto* play = add_word_tile(a, panel, names::kDailyPlay, textures::kIconPlay, tr(a, "play"), kMint, Color::hex("2fb07a"), play_size, 52);
  auto* copy = add_word_tile(a, panel, names::kCopyButton, textures::kIconCopy, tr(a, texts::kCopyResult), kLilac,
                             Color::hex("6a54c4"), copy_size, 34, 60);
  // Decided once, as the screen is built. The pair fills the 640-wide column: 260 + 20 + 360, from
  // 40 to 680 in portrait and from 600 to 1240 in landscape.
  if (played) {
    arrange.add(play, Pin::inside, {{40, 914}, play_size}, {{600, 340}, play_size});
    arrange.add(copy, Pin::inside, {{320, 914}, copy_size}, {{880, 340}, copy_size});
  } else {
    // Alone, Play sits in the middle of the same column: 230 + 130 = 360 in portrait, 790 + 130 =
    // 920 in landscape. The copy's place would overlap it there, so the copy has to be hidden.
    arrange.add(play, Pin::inside, {{230, 914}, play_size}, {{790, 340}, play_size});
    arrange.add(copy, Pin::inside, {{320, 914}, copy_size}, {{880, 340}, copy_size});
    copy->hide();
  }
  Font* note_font = a.make_font(*root, 30);
  arrange.add(add_label(panel, names::kCopyNote, note_font, "", {}, {}, kInk), Pin::inside, {{40, 1052}, {640, 40}},
              {{600, 484}, {640, 40}});
  arrange.add(add_notice_spot(panel, {}), Pin::inside, {{40, 1100}, {640, 72}}, {{600, 560}, {640, 72}});
  return root;
}

}  // namespace

// The line under the menu's tile. With no Daily or a streak of zero it invites the player instead
// of counting days; the null check has to come first.
std::string streak_line(App* a, const Daily* d) {
  if (!d || d->streak() == 0) return texts::say(a, texts::kNewEveryDay);
  return texts::days_in_a_row(a, d->streak(), d->played_today());
}

// Called while the main menu is built, with that screen's arrangement and panel. In landscape the
// tile stands between the play button, which ends at 416, and the three small tiles, which start
// at 800, with 32 pixels free on either side.
void add_daily_entry(App& a, Arrangement& arrange, Element* panel) {
  auto* tile = add_word_tile(a, panel, names::kDailyButton, textures::kIconCalendar, tr(a, texts::kDaily), kLilac,
                             Color::hex("6a54c4"), {320, 150}, 60);
  tile->load_scene = layouts::kDailyScreen;
  arrange.add(tile, Pin::inside, {{200, 770}, {320, 150}}, {{448, 410}, {320, 150}});
  const std::string said = streak_line(&a, daily(a));
  Font* font = a.make_font(*panel, 32);
  // Fitted to the portrait label's 640, the narrower of the two, so the line fits landscape's 672
  // as well.
  font->shrink_to_fit(said, 640, kWordSmallestPx);
  arrange.add(add_label(panel, names::kStreak, font, said, {}, {}, kCaption), Pin::inside, {{40, 926}, {640, 44}},
              {{96, 566}, {672, 44}});
}

// register_menu_layouts calls this, so the daily screen is registered along with the menus.
void register_daily_layouts(App& app) { app.register_layout(layouts::kDailyScreen, build_daily_screen); }

}  // namespace game::layouts
