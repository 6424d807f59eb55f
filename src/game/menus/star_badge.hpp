// The rating badge `star` of the selection buttons: a star picture for each rating
// (`bronce`, `plata`, `oro`), all hidden until the button shows its rating.
#pragma once
#include <nlohmann/json.hpp>

#include "engine/app.hpp"
#include "engine/core/element.hpp"

namespace game {

// Shows the badge for rating r inside `button` (1 bronze, 2 silver, 3 gold); any other
// rating shows nothing. It never hides: every button is built with its badge hidden.
void mostrar_estrellas(engine::Element& button, int r);

// The name of the star picture that the button's badge shows, or null.
nlohmann::json badge_shown(const engine::Element& button);

// A hidden badge of size `size`, with its three tinted star pictures.
std::unique_ptr<engine::Element> make_star_badge(float size);

}  // namespace game
