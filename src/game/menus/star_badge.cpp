#include "game/menus/star_badge.hpp"

#include <algorithm>
#include <array>

#include "game/pictures/textures.hpp"
#include "game/ui/names.hpp"

namespace game {

namespace {
constexpr std::array<const char*, 3> kBadges{names::kBronze, names::kSilver, names::kGold};
// A small star's rim is a good part of it, so that its deep tone sets it off from the tile.
constexpr float kRim = 0.12f;
}  // namespace

const Metal& metal(int r) {
  static constexpr std::array<Metal, 3> kMetals{{{"f2b47f", "8a4e1e"}, {"cdd8e8", "4f5d75"}, {"ffd64d", "7d5a00"}}};
  return kMetals[static_cast<std::size_t>(std::clamp(r, 1, 3) - 1)];
}

void StarBadge::show_rating(int r) {
  if (r < 1 || r > 3) return;
  show();
  ratings_[static_cast<std::size_t>(r - 1)]->show();
}

nlohmann::json StarBadge::shown() const {
  if (!visible()) return nullptr;
  for (std::size_t i = 0; i < ratings_.size(); ++i)
    if (ratings_[i]->visible()) return kBadges[i];
  return nullptr;
}

std::unique_ptr<engine::Sprite> make_star(std::string name, float size, engine::Color fill, engine::Color rim, float rim_share) {
  auto star = std::make_unique<engine::Sprite>(std::move(name), textures::kStar);
  star->set_size({size, size});
  star->set_self_modulate(fill);
  auto* rim_sprite = star->add_child(std::make_unique<engine::Sprite>(names::kRim, textures::star_outline(rim_share)));
  rim_sprite->set_size({size, size});
  rim_sprite->set_self_modulate(rim);
  return star;
}

std::unique_ptr<StarBadge> make_star_badge(float size) { return std::make_unique<StarBadge>(size); }

StarBadge::StarBadge(float size) : engine::Container(names::kStarBadge) {
  set_size({size * 3, size});
  hide();
  // A rating shows as many stars as were earned, side by side in the middle of the
  // badge: bronze, silver and gold differ by their count, not only by their metal. Each
  // star has a soft metal fill and a deep rim, so it reads on every tile colour.
  for (std::size_t i = 0; i < kBadges.size(); ++i) {
    const Metal& m = metal(static_cast<int>(i) + 1);
    auto row = std::make_unique<engine::Container>(kBadges[i]);
    row->set_size({size * 3, size});
    const float first = size * (3.0f - static_cast<float>(i + 1)) / 2;
    for (std::size_t k = 0; k <= i; ++k) {
      auto* s = row->add_child(make_star(names::kStar, size, engine::Color::hex(m.fill), engine::Color::hex(m.rim), kRim));
      s->set_position({first + size * static_cast<float>(k), 0});
    }
    row->hide();
    ratings_[i] = add_child(std::move(row));
  }
}

}  // namespace game
