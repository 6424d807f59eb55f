// The gallery `Gallery` (layout `scenes/ventanas/Gallery`, root `Gallery`): every level's
// picture, set by set, nine to a page. A picture earned (rated bronze or better) shows as
// its finished board with its name; one not earned yet as a quiet silhouette, its outline
// only, with the set and number where it is played. Pages turn by the buttons under the
// cards (on its side: in the place after the last card; by touch, mouse or keys: Tab to
// them, Enter or Space) and by a swipe across the page; the last page leads round to the
// first. It opens on the first page of the set chosen last.
#pragma once
#include <string>
#include <vector>

#include "engine/core/translation.hpp"

#include <nlohmann/json_fwd.hpp>

#include "engine/widgets/sprite.hpp"
#include "game/flow/reveal.hpp"

namespace engine {
class App;
class Button;
class Label;
}  // namespace engine

namespace game {

inline constexpr int kPicturesPerPage = 9;
inline constexpr int kPagesPerSet = (kLevelsPerSet + kPicturesPerPage - 1) / kPicturesPerPage;
inline constexpr int kGalleryPages = kPagesPerSet * kSetCount;
// A swipe this long across the page turns it.
inline constexpr float kSwipe = 120;
// A card's words: this large, in a band under its picture, on two lines where one is too
// short; a long word shrinks down to the smallest size.
inline constexpr int kGalleryNamePx = 26;
inline constexpr int kGallerySmallestPx = 24;
inline constexpr float kCardTextTop = 176, kCardTextHeight = 60, kCardTextPadding = 6;

// A level's picture, drawn whole (flat cells that meet) or as its silhouette (the lines
// round its shape, in its own tint).
class PictureView : public engine::Element {
 public:
  explicit PictureView(std::string name = "picture") : engine::Element(std::move(name)) {}
  PictureCells cells;
  bool silhouette = false;
  float line = 3;  // the silhouette's width, logical pixels
  void draw(engine::DrawList& out, const engine::DrawCmd& base) const override;
};

class Gallery : public engine::ColorRect {
 public:
  Gallery();
  int page = 0;  // from 0

  void ready() override;  // the page of the set chosen last, and the buttons' turns
  void show_page(int p);  // any number: taken round the pages
  // The page's set and its levels' numbers, from 1.
  static std::string set_of_page(int p);
  static int first_level_of_page(int p);
  static int last_level_of_page(int p);

  // A swipe anywhere on the page (off its buttons) turns it.
  bool takes_pointer() const override { return true; }
  void pointer_pressed(engine::Vec2 at) override;
  void pointer_released(engine::Vec2 at, bool inside) override;

  void describe(nlohmann::json& out) const;  // for the state (see game::add_describers)

 private:
  // A card's parts: its picture and its words on one line or two.
  struct Card {
    engine::Element* card = nullptr;
    PictureView* picture = nullptr;
    engine::Label* first = nullptr;
    engine::Label* second = nullptr;
  };
  // The screen's parts in its layout, bound once by their names when it is built.
  struct Parts {
    engine::Label* count = nullptr;  // the pictures found
    engine::Label* heading = nullptr;
    engine::Label* page = nullptr;
    engine::Button* previous = nullptr;
    engine::Button* next = nullptr;
    std::vector<Card> cards;  // in the page's order
  };
  void bind_parts();
  void show_count(engine::App& a);
  bool earned(int level) const;  // a level of this page rated: its picture found
  // A card's words: the picture's name once found, else its set and number.
  std::string card_text(const engine::Translation& in, int level) const;
  void show_card_text(const Card& card, const std::string& text, bool found);
  Parts parts_;
  engine::Vec2 pressed_at_{0, 0};
  std::string found_;  // the count of pictures found, in English
};

}  // namespace game
