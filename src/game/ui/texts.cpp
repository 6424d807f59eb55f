#include "game/ui/texts.hpp"

#include <array>

namespace game::texts {

std::string_view star_word(int rating) {
  static constexpr std::array<std::string_view, 3> kWords{"bronze", "silver", "gold"};
  return rating >= 1 && rating <= 3 ? kWords[static_cast<std::size_t>(rating - 1)] : std::string_view{};
}

std::string next_star(std::string_view star, int threshold, int moves_fewer) {
  return std::string(star) + " from " + std::to_string(threshold) + "%: " + std::to_string(moves_fewer) +
         (moves_fewer == 1 ? " move fewer" : " moves fewer");
}

std::string power_up_cost(int moves) { return "it costs " + std::to_string(moves) + (moves == 1 ? " move" : " moves"); }

std::string pictures_found(int found, int all) {
  return std::to_string(found) + " of " + std::to_string(all) + (all == 1 ? " picture found" : " pictures found");
}

std::string levels_of(std::string_view family, int first, int last) {
  return std::string(family) + " " + std::to_string(first) + "-" + std::to_string(last);
}

std::string page_of(int page, int pages) { return std::to_string(page) + " / " + std::to_string(pages); }

std::string stars_of(int stars, int most) { return std::to_string(stars) + "/" + std::to_string(most); }

std::string set_finished(std::string_view family) { return std::string(family) + " set complete!"; }

}  // namespace game::texts
