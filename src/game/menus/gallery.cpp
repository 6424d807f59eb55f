/*
 * Fills a page of cards with level pictures and turns the pages by button or swipe. Once ready has
 * bound the layout's parts and picked the opening page, each turn goes through show_page, which
 * stores the page number and refills the same cards. The helpers earned and card_text read that
 * stored page instead of taking a set, so it must be right before they are called. The ratings in
 * Global decide whether a card shows colours and a name or an outline and a number. PictureView
 * draws whatever cells and mode it was last given.
 */
#include "game/menus/gallery.hpp"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/app.hpp"
#include "engine/core/parts.hpp"
#include "engine/widgets/button.hpp"
#include "engine/widgets/label.hpp"
#include "game/colors/colormap.hpp"
#include "game/language/language.hpp"
#include "game/levels/catalogue.hpp"
#include "game/menus/level_choice.hpp"
#include "game/state/global.hpp"
#include "game/ui/inks.hpp"
#include "game/ui/line_break.hpp"
#include "game/ui/names.hpp"
#include "game/ui/texts.hpp"

namespace game {

using engine::Color;
using engine::Vec2;

void PictureView::draw(engine::DrawList& out, const engine::DrawCmd& base) const {
  const Vec2 cell = base.rect.size / 8.0f;
  // A place off the 8 by 8 grid counts as absent, so a shape that touches the rim is outlined
  // there too and no neighbour lookup leaves the array.
  auto present = [this](int c, int r) { return c >= 0 && r >= 0 && c < 8 && r < 8 && cells[static_cast<std::size_t>(r * 8 + c)]; };
  auto rect = [&](Vec2 pos, Vec2 size, engine::Color colour) {
    engine::DrawCmd d = base;
    d.kind = engine::DrawCmd::Kind::rect;
    d.rect = {base.rect.pos + pos, size};
    d.color = colour;
    out.cmds.push_back(d);
  };
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) {
      if (!present(c, r)) continue;
      const Vec2 at{cell.x * static_cast<float>(c), cell.y * static_cast<float>(r)};
      // A flat cell grows by one unit to the right and down where a neighbour is present, which
      // covers the seams that fractional cell sizes could leave. The neighbour is drawn later in
      // this loop and paints over the overlap.
      if (!silhouette) {
        // Flat cells that meet, as the reveal leaves the board.
        rect(at, cell + Vec2{present(c + 1, r) ? 1.0f : 0.0f, present(c, r + 1) ? 1.0f : 0.0f},
             base.color * *cells[static_cast<std::size_t>(r * 8 + c)]);
        continue;
      }
      // The outline: a line on every side of the shape, inside it. Each reaches a line's
      // width into the next cell along, so that the lines join wherever the screen's
      // pixels fall (opaque, the overlap does not show).
      const float w = line;
      const engine::Color ink = base.color * self_modulate();
      // With cells 20 wide, a line of 3 and both side neighbours present, a top line starts at -3
      // and is 20 + 3 + 3 = 26 long; with neither neighbour it runs from 0 to 20. At an inner
      // corner the overlaps fill the small square where the two lines meet.
      const float left = present(c - 1, r) ? -w : 0, right = present(c + 1, r) ? w : 0;
      const float up = present(c, r - 1) ? -w : 0, down = present(c, r + 1) ? w : 0;
      if (!present(c, r - 1)) rect(at + Vec2{left, 0}, {cell.x - left + right, w}, ink);
      if (!present(c, r + 1)) rect(at + Vec2{left, cell.y - w}, {cell.x - left + right, w}, ink);
      if (!present(c - 1, r)) rect(at + Vec2{0, up}, {w, cell.y - up + down}, ink);
      if (!present(c + 1, r)) rect(at + Vec2{cell.x - w, up}, {w, cell.y - up + down}, ink);
    }
}

Gallery::Gallery() : engine::ColorRect(names::kGallery, engine::Color::hex("fbf5ff")) {}

// These three expect a page already within 0 to kGalleryPages - 1, as show_page leaves it; the
// family lookup has no check of its own. With 25 levels a set has 3 pages, so page 4 is the second
// set's middle page: 4 / 3 = 1, and 4 % 3 = 1 gives levels 10 to 18.
std::string Gallery::set_of_page(int p) { return std::string(kFamilies[static_cast<std::size_t>(p / kPagesPerSet)]); }
int Gallery::first_level_of_page(int p) { return (p % kPagesPerSet) * kPicturesPerPage + 1; }
// The minimum matters on a set's last page: it starts at 19 and would run to 27, but stops at 25.
int Gallery::last_level_of_page(int p) { return std::min(kLevelsPerSet, first_level_of_page(p) + kPicturesPerPage - 1); }

// Runs once, before anything else touches parts_; a second run would append the cards again.
void Gallery::bind_parts() {
  using engine::bind_part;
  const std::string panel = std::string(names::kContent) + "/";
  parts_.count = &bind_part<engine::Label>(*this, panel + names::kGalleryCount);
  parts_.heading = &bind_part<engine::Label>(*this, panel + names::kGalleryHeading);
  parts_.page = &bind_part<engine::Label>(*this, panel + names::kGalleryPage);
  parts_.previous = &bind_part<engine::Button>(*this, panel + names::kPreviousPage);
  parts_.next = &bind_part<engine::Button>(*this, panel + names::kNextPage);
  // The cards take the names of the levels they show: bound by their place, not their name.
  for (auto& card : bind_part<engine::Container>(*this, panel + names::kGalleryCards).children())
    parts_.cards.push_back({card.get(), &bind_part<PictureView>(*card, names::kGalleryPicture), &bind_part<engine::Label>(*card, names::kText),
                            &bind_part<engine::Label>(*card, names::kGallerySecondLine)});
}

void Gallery::ready() {
  bind_parts();
  engine::App& a = *engine::app_of(*this);
  parts_.previous->activated.connect(this, [this] { show_page(page - 1); });
  parts_.next->activated.connect(this, [this] { show_page(page + 1); });
  // Without a Global, or with a family that is not in the list, the gallery opens on page 0.
  int first = 0;
  if (const Global* g = global(a))
    for (std::size_t s = 0; s < kFamilies.size(); ++s)
      if (kFamilies[s] == g->selection.family) first = static_cast<int>(s) * kPagesPerSet;
  show_page(first);
  show_count(a);
}

// Counts the levels rated above zero over all sets. Only the first kLevelsPerSet entries of a row
// are levels, so the count stops there and leaves the set's own rating out. The English text is
// kept for describe.
void Gallery::show_count(engine::App& a) {
  int earned = 0;
  if (const Global* g = global(a))
    for (const auto& row : g->ratings())
      earned += static_cast<int>(std::count_if(row.begin(), row.begin() + kLevelsPerSet, [](int e) { return e > 0; }));
  engine::Label& count = *parts_.count;
  found_ = texts::pictures_found(english(), earned, kSetCount * kLevelsPerSet);
  count.set_text(texts::pictures_found(spoken(a), earned, kSetCount * kLevelsPerSet));
  if (engine::Font* f = count.font()) f->shrink_to_fit(count.text(), count.size().x, kGallerySmallestPx);
}

// Levels count from 1 and the row's entries from 0. The row comes from the family's set_row, not
// from the page's position, and an unknown family or a level out of range is simply not earned.
bool Gallery::earned(int level) const {
  engine::App* a = engine::app_of(*this);
  const Global* g = a ? global(*a) : nullptr;
  const ColorFamily* fam = color_family(set_of_page(page));
  return g && fam && level >= 1 && level <= kLevelsPerSet &&
         g->ratings()[static_cast<std::size_t>(fam->set_row)][static_cast<std::size_t>(level - 1)] > 0;
}

std::string Gallery::card_text(const engine::Translation& in, int level) const {
  const std::string family = set_of_page(page);
  const LevelRecord* rec = find_level(family, level);
  return earned(level) && rec ? std::string(in.get(kPictureContext, rec->name)) : texts::level_of(in, family, level);
}

void Gallery::show_page(int p) {
  // The remainder of a negative number is negative in C++, so the page count is added before the
  // second remainder: -1 becomes the last page, and kGalleryPages becomes 0.
  page = ((p % kGalleryPages) + kGalleryPages) % kGalleryPages;
  engine::App& a = *engine::app_of(*this);
  const engine::Translation& in = spoken(a);
  const std::string family = set_of_page(page);
  const ColorFamily* fam = color_family(family);
  parts_.heading->set_text(texts::levels_of(in, family, first_level_of_page(page), last_level_of_page(page)));
  // In a deep tone of the set's colour; the rainbow's (white) in the screen's ink.
  const bool hue = fam && Color::hex(fam->font_color).s() > 0.1f;
  parts_.heading->set_font_color(hue ? layouts::ink_on(self_modulate(), Color::hex(fam->font_color)) : layouts::kInk);
  parts_.page->set_text(texts::page_of(in, page + 1, kGalleryPages));
  int level = first_level_of_page(page);
  for (const Card& card : parts_.cards) {
    // Cards past the set's last level are hidden: a page of levels 19 to 25 uses 7 of 9.
    const bool used = level <= last_level_of_page(page);
    card.card->set_visible(used);
    if (used) {
      const bool found = earned(level);
      // The cells are needed for an unearned level too, since the outline is traced from which of
      // them are present.
      card.picture->cells = finished_colors(a, family, level);
      card.picture->silhouette = !found;
      show_card_text(card, card_text(in, level), found);
      card.card->set_name(names::kGalleryCard + std::to_string(level));
    }
    ++level;
  }
}

// A card's words on one line where they fit, else on two, parted at the space that leaves
// the longer line shortest; a word too long even so in a smaller size of the card's own
// font, never below kGallerySmallestPx.
void Gallery::show_card_text(const Card& card, const std::string& text, bool found) {
  engine::Label* first = card.first;
  engine::Label* second = card.second;
  engine::Font* f = first->font();
  if (!f) return;
  const engine::Vec2 size = card.card->size();
  const float width = size.x - 2 * kCardTextPadding;
  // The font may still be shrunk from the words of an earlier page, so it goes back to full size
  // before the text is measured and broken.
  f->set_size(kGalleryNamePx);
  const auto [one, two] = break_in_two(*f, text, width);
  f->shrink_to_fit(one, width, kGallerySmallestPx);
  if (!two.empty()) f->shrink_to_fit(two, width, kGallerySmallestPx);
  // A single line gets the whole band, 60 high from 176; two lines get 30 each, at 176 and 206.
  const engine::Vec2 at{0, kCardTextTop}, line{size.x, kCardTextHeight / 2};
  first->set_text(one);
  second->set_text(two);
  second->set_visible(!two.empty());
  first->set_position(at);
  first->set_size(two.empty() ? engine::Vec2{size.x, kCardTextHeight} : line);
  second->set_position(at + engine::Vec2{0, line.y});
  second->set_size(line);
  for (engine::Label* l : {first, second}) l->set_font_color(found ? layouts::kInk : layouts::kCaption);
}

void Gallery::pointer_pressed(Vec2 at) { pressed_at_ = at; }

void Gallery::pointer_released(Vec2 at, bool) {
  const Vec2 d = at - pressed_at_;
  // A swipe must be long enough and more than twice as wide as it is high: (-150, 60) turns to the
  // next page, while (-150, 80) does nothing because 150 is not above 160.
  if (std::fabs(d.x) >= kSwipe && std::fabs(d.x) > 2 * std::fabs(d.y)) show_page(d.x < 0 ? page + 1 : page - 1);
}

void Gallery::describe(nlohmann::json& out) const {
  engine::App* a = engine::app_of(*this);
  nlohmann::json shown = nlohmann::json::array();
  const std::string family = set_of_page(page);
  if (a) {
    int level = first_level_of_page(page);
    for (const Card& card : parts_.cards) {
      // Used cards come first on a page, so the first hidden one ends the list.
      if (!card.card->visible()) break;
      // `text` in English, `shown` as the player reads it.
      shown.push_back({{"set", family},
                       {"level", level},
                       {"earned", earned(level)},
                       {"text", without_soft_hyphens(card_text(english(), level))},
                       {"shown", without_soft_hyphens(card_text(spoken(*a), level))}});
      ++level;
    }
  }
  out["gallery"] = {{"page", page + 1}, {"pages", kGalleryPages}, {"set", family}, {"shown", shown},
                    {"found", found_}, {"found_shown", parts_.count->text()}};
}

}  // namespace game
