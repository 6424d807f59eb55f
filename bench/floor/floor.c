/* The floor: the least a program can do to show a window with SDL2, the yardstick the
 * game is measured against (scripts/bench.sh). A window of the game's size, SDL's
 * software renderer with framebuffer acceleration off, one clear and one present; then,
 * like a well-behaved program, it sleeps waiting for events (redrawing when the window
 * is exposed) until its time is up, a quit request (SIGTERM, SIGINT) or the close button.
 *
 * Plain C and SDL2 alone, so it loads nothing the game's own libraries would add.
 *
 * usage: velmo_floor [--seconds S] [--window WxH] [--refresh]
 *   --seconds S   stay up S seconds after the first present (default 0: end at once)
 *   --window WxH  window size in points (default 540x960, the game's)
 *   --refresh     print "refresh_hz N" (the display's refresh rate, 0 when unknown)
 */
#include <SDL.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int usage(const char* why) {
  fprintf(stderr, "velmo_floor: %s\nusage: velmo_floor [--seconds S] [--window WxH] [--refresh]\n", why);
  return 2;
}

static void paint(SDL_Renderer* r) {
  SDL_SetRenderDrawColor(r, 0xfd, 0xf6, 0xec, 0xff);
  SDL_RenderClear(r);
  SDL_RenderPresent(r);
}

int main(int argc, char** argv) {
  double seconds = 0;
  int w = 540, h = 960, refresh = 0;
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    char* end = NULL;
    if (strcmp(a, "--seconds") == 0 && i + 1 < argc) {
      seconds = strtod(argv[++i], &end);
      if (*end != '\0' || !(seconds >= 0 && seconds <= 86400)) return usage("--seconds needs a number from 0 to 86400");
    } else if (strcmp(a, "--window") == 0 && i + 1 < argc) {
      if (sscanf(argv[++i], "%dx%d", &w, &h) != 2 || w < 100 || h < 100 || w > 8192 || h > 8192)
        return usage("--window needs a size like 540x960");
    } else if (strcmp(a, "--refresh") == 0) {
      refresh = 1;
    } else if (strcmp(a, "--help") == 0) {
      printf("usage: velmo_floor [--seconds S] [--window WxH] [--refresh]\n");
      return 0;
    } else {
      return usage("unknown option or missing value");
    }
  }

  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    fprintf(stderr, "velmo_floor: cannot open a window: %s\n", SDL_GetError());
    return 1;
  }
  /* The same window as the game's: hidden until the renderer exists, resizable, HiDPI. */
  SDL_Window* win = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                     SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* ren = win ? SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE) : NULL;
  if (!ren) {
    fprintf(stderr, "velmo_floor: cannot draw in a window: %s\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  SDL_ShowWindow(win);
  if (refresh) {
    SDL_DisplayMode mode;
    int hz = SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(win), &mode) == 0 ? mode.refresh_rate : 0;
    printf("refresh_hz %d\n", hz);
    fflush(stdout);
  }
  paint(ren);

  const Uint64 freq = SDL_GetPerformanceFrequency();
  const Uint64 end = SDL_GetPerformanceCounter() + (Uint64)(seconds * (double)freq);
  int quit = 0;
  while (!quit) {
    Uint64 now = SDL_GetPerformanceCounter();
    if (now >= end) break;
    Uint64 left_ms = (end - now) * 1000 / freq + 1;
    SDL_Event e;
    if (!SDL_WaitEventTimeout(&e, left_ms > 0x7fffffff ? 0x7fffffff : (int)left_ms)) continue;
    do {
      if (e.type == SDL_QUIT) quit = 1;
      if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) quit = 1;
      if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) paint(ren);
    } while (SDL_PollEvent(&e));
  }
  SDL_DestroyRenderer(ren);
  SDL_DestroyWindow(win);
  SDL_Quit();
  return 0;
}
