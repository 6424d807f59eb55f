// Saves two texts in turn into one password-encrypted file, as fast as it can, until it
// has made the given number of saves (or forever). The progress fault tests kill it at
// random moments to show that a save cut short leaves the old file or the new, whole.
//   velmo_save_loop FILE PASSWORD TEXT_A TEXT_B [SAVES]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/io/encrypted_file.hpp"

int main(int argc, char** argv) {
  if (argc != 5 && argc != 6) {
    std::fprintf(stderr, "usage: %s FILE PASSWORD TEXT_A TEXT_B [SAVES]\n", argv[0]);
    return 2;
  }
  const long saves = argc == 6 ? std::strtol(argv[5], nullptr, 10) : -1;
  const std::string texts[2] = {argv[3], argv[4]};
  for (long i = 0; saves < 0 || i < saves; ++i) {
    if (!engine::io::write_encrypted(argv[1], argv[2], texts[i % 2])) {
      std::fprintf(stderr, "save %ld failed\n", i);
      return 1;
    }
  }
  return 0;
}
