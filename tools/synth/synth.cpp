// synth <OUTDIR> [--ima-adpcm]: writes every sound of the game into OUTDIR as a WAV file,
// as 16-bit PCM or (for the browser's build) as IMA ADPCM. The build runs it and embeds
// the results, so no sound file is ever kept in the tree.
#include <cstdio>
#include <string>

#include "sounds.hpp"

int main(int argc, char** argv) {
  const bool adpcm = argc == 3 && std::string(argv[2]) == "--ima-adpcm";
  if (argc != 2 && !adpcm) {
    std::fprintf(stderr, "usage: synth <OUTDIR> [--ima-adpcm]\n");
    return 2;
  }
  std::string error;
  if (!synth::write_all(argv[1], error, adpcm ? synth::WavFormat::ima_adpcm : synth::WavFormat::pcm16)) {
    std::fprintf(stderr, "synth: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
