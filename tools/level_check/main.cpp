// level_check DIR: parses the eight level files of DIR, runs every content rule, and
// says what to fix. Exit status 1 when anything is wrong, so the build stops.
#include <cstdio>
#include <filesystem>
#include <string>

#include "game/levels/catalogue_check.hpp"
#include "game/levels/catalogue_load.hpp"

// Load errors and rule findings add up in one count, so a single run lists everything that is
// wrong instead of stopping at the first fault. Status 2 is kept for a bad argument count or a
// path that is no folder, where no level was looked at.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: level_check DIR   (DIR holds rainbow.txt, red.txt, ... pink.txt)\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  if (!std::filesystem::is_directory(dir)) {
    std::fprintf(stderr, "level_check: %s is not a folder\n", dir.c_str());
    return 2;
  }
  game::LoadedCatalogue loaded = game::load_catalogue_dir(dir);
  int problems = 0;
  if (!loaded.errors.empty()) {
    std::fprintf(stderr, "level_check: the level files do not read cleanly:\n");
    for (const std::string& e : loaded.errors) std::fprintf(stderr, "  %s\n", e.c_str());
    problems += static_cast<int>(loaded.errors.size());
  }
  // The rules run even after load errors, on whatever the loader put in the catalogue, so one bad
  // record can be counted both there and here.
  for (const game::NamedCheck& check : game::all_checks()) {
    game::Findings found = check.run(loaded.catalogue);
    if (found.empty()) continue;
    // The name is printed by pointer and length, so it needs no terminating null; the precision of
    // %.*s must be an int, hence the cast.
    std::fprintf(stderr, "level_check: rule '%.*s' is broken:\n%s", static_cast<int>(check.name.size()),
                 check.name.data(), game::describe(found).c_str());
    problems += static_cast<int>(found.size());
  }
  if (problems) {
    std::fprintf(stderr,
                 "level_check: %d problem(s) in %s (configure with -DVELMO_CHECK_LEVELS=OFF to build anyway)\n",
                 problems, dir.c_str());
    return 1;
  }
  int records = 0;
  // Reached only with a count of zero.
  for (std::string_view f : game::kFamilies) records += static_cast<int>(loaded.catalogue.table(f)->data.size());
  std::printf("level_check: %d levels in %s keep every rule\n", records, dir.c_str());
  return 0;
}
