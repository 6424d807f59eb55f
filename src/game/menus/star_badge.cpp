#include "game/menus/star_badge.hpp"

#include <array>

#include "engine/widgets/sprite.hpp"
#include "game/pictures/textures.hpp"

namespace game {

namespace {
constexpr std::array<const char*, 3> kBadges{"bronce", "plata", "oro"};
}

void mostrar_estrellas(engine::Element& button, int r) {
  if (r < 1 || r > 3) return;
  engine::Element* star = button.find_child("star", false);
  if (!star) return;
  engine::Element* pic = star->find_child(kBadges[static_cast<std::size_t>(r - 1)], false);
  if (!pic) return;
  star->show();
  pic->show();
}

nlohmann::json badge_shown(const engine::Element& button) {
  const engine::Element* star = button.find_child("star", false);
  if (!star || !star->visible()) return nullptr;
  for (const char* name : kBadges)
    if (const engine::Element* pic = star->find_child(name, false); pic && pic->visible()) return name;
  return nullptr;
}

std::unique_ptr<engine::Element> make_star_badge(float size) {
  auto star = std::make_unique<engine::Container>("star");
  star->set_size({size, size});
  star->hide();
  // A white star behind lifts the badge off any tile colour.
  auto* halo = star->add_child(std::make_unique<engine::Sprite>("halo", textures::kStar));
  halo->set_size({size, size});
  halo->set_self_modulate(engine::Color::hex("ffffff"));
  // Soft metal tones: warm enough to read at a glance, pale enough to stay calm.
  const std::array<const char*, 3> tints{"f2b47f", "cdd8e8", "ffd64d"};
  const float inset = size * 0.13f;
  for (std::size_t i = 0; i < kBadges.size(); ++i) {
    auto* pic = star->add_child(std::make_unique<engine::Sprite>(kBadges[i], textures::kStar));
    pic->set_position({inset, inset * 1.1f});
    pic->set_size({size - 2 * inset, size - 2 * inset});
    pic->set_self_modulate(engine::Color::hex(tints[i]));
    pic->hide();
  }
  return star;
}

}  // namespace game
