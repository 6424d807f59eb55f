// The rating badge `star` of the selection buttons: a picture for each rating (bronze,
// silver, gold: elements `bronce`, `plata`, `oro`, one, two or three stars of its metal side by side), all hidden until the
// button shows its rating.
#pragma once
#include <array>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/app.hpp"
#include "engine/core/element.hpp"
#include "engine/widgets/sprite.hpp"

namespace game {

// A hidden badge with room for three stars, each `size` wide (the badge is 3 × size by
// size), and its three rating pictures.
class StarBadge : public engine::Container {
 public:
  explicit StarBadge(float size = 0);
  // Shows rating r (1 bronze, 2 silver, 3 gold); any other rating shows nothing. It never
  // hides: every button is built with its badge hidden.
  void show_rating(int r);
  // The name of the rating picture it shows, or null.
  nlohmann::json shown() const;

 private:
  std::array<engine::Element*, 3> ratings_{};  // bronze, silver, gold
};

std::unique_ptr<StarBadge> make_star_badge(float size);

// The metal of a rating (1 bronze, 2 silver, 3 gold): its soft fill and the deep tone of
// its rim, which sets an earned star off from any ground.
struct Metal {
  const char* fill;
  const char* rim;
};
const Metal& metal(int r);

// An earned star of side `size`: filled in `fill` (its own tint), with a rim (element `borde`)
// in `rim` drawn over its edge, `rim_share` of its size wide.
std::unique_ptr<engine::Sprite> make_star(std::string name, float size, engine::Color fill, engine::Color rim, float rim_share);

}  // namespace game
