/* The file the present probe and the benchmark's runner share. Times are CLOCK_MONOTONIC
 * nanoseconds: the launch as the runner's child stamps it just before exec, and the
 * returns of the first and the latest SDL_RenderPresent (0 until the first). */
#pragma once
#include <stdint.h>

struct ProbeRecord {
  uint64_t launch_ns;
  uint64_t first_present_ns;
  uint64_t last_present_ns;
  uint64_t presents;
};
