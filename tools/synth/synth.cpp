// synth <OUTDIR>: writes every sound of the game into OUTDIR as a WAV file. The build
// runs it and embeds the results, so no sound file is ever kept in the tree.
#include <cstdio>
#include <string>

#include "sounds.hpp"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: synth <OUTDIR>\n");
    return 2;
  }
  std::string error;
  if (!synth::write_all(argv[1], error)) {
    std::fprintf(stderr, "synth: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
