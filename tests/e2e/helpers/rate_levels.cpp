// One running copy of the game as far as its progress file goes: loads the file once,
// then rates levels the way finished games do, one standard-input line "ROW LEVEL STARS"
// at a time, and answers each with the stars table it holds afterwards (one JSON line).
// The progress fault tests run two of these on one file to see that no rating is lost.
// A save that meets the other copy's lock is pending, and is tried again as the game's
// frames would try it, until it is made (for 10 s at most).
//   velmo_rate_levels FILE PASSWORD
#include <chrono>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

#include "game/state/global.hpp"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s FILE PASSWORD\n", argv[0]);
    return 2;
  }
  game::Global g(argv[1], argv[2]);
  for (std::string line; std::getline(std::cin, line);) {
    std::istringstream words(line);
    int row = 0, level = 0, stars = 0;
    if (!(words >> row >> level >> stars)) {
      std::fprintf(stderr, "bad line '%s'\n", line.c_str());
      return 2;
    }
    g.selection = {"any", row, level};
    g.save_game(stars);
    for (int frame = 0; g.pending() && frame < 600; ++frame) {
      std::this_thread::sleep_for(std::chrono::milliseconds(16));
      g.save();
    }
    std::cout << game::stars_to_line(g.stars) << std::endl;
  }
  return 0;
}
