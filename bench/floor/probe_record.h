/* The file the present probe and the benchmark's runner share. Times are CLOCK_MONOTONIC
 * nanoseconds: the launch as the runner's child stamps it just before exec, the returns of
 * the first and the latest SDL_RenderPresent (0 until the first), and the start-up's
 * steps on the way to the first present, each the first time it happens (0 until then). */
#pragma once
#include <stdint.h>

struct ProbeRecord {
  uint64_t launch_ns;
  uint64_t first_present_ns;
  uint64_t last_present_ns;
  uint64_t presents;
  uint64_t init_called_ns;     /* SDL_Init called: the libraries are loaded, main has begun */
  uint64_t init_done_ns;       /* SDL_Init returned */
  uint64_t shown_ns;           /* SDL_ShowWindow returned */
  uint64_t present_called_ns;  /* the first SDL_RenderPresent called: the frame is drawn */
};
