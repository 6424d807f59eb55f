// paint_icon [--full] SIZE OUT.png [[--full] SIZE OUT.png ...]: the game's icon as PNG files,
// one a size. --full paints the next one to the picture's edges (for a phone's home screen,
// which cuts icons to a shape of its own).
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/core/text_checks.hpp"
#include "engine/io/png.hpp"
#include "engine/platform/painters.hpp"
#include "game/pictures/painters.hpp"
#include "game/pictures/textures.hpp"

int main(int argc, char** argv) {
  auto usage = [] {
    std::fprintf(stderr, "usage: paint_icon [--full] SIZE OUT.png [[--full] SIZE OUT.png ...]\n");
    return 2;
  };
  if (argc < 3) return usage();
  engine::Painters painters;
  game::add_painters(painters);
  for (int i = 1; i < argc;) {
    const bool full = std::string_view(argv[i]) == "--full";
    if (full) ++i;
    if (i + 1 >= argc) return usage();
    const auto size = engine::plain_whole(argv[i]);
    if (!size || *size < 16 || *size > 1024) {
      std::fprintf(stderr, "paint_icon: a size is a whole number from 16 to 1024: '%s'\n", engine::printable(argv[i]).c_str());
      return 2;
    }
    const int px = static_cast<int>(*size);
    const engine::Pixels icon = painters.paint(full ? game::textures::kAppIconFull : game::textures::kAppIcon, px, px);
    if (!engine::io::write_png(argv[i + 1], px, px, icon.data(), px * 4)) {
      std::perror(engine::printable(std::string("paint_icon: ") + argv[i + 1]).c_str());
      return 1;
    }
    i += 2;
  }
  return 0;
}
