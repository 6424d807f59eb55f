/* The present probe: loaded into a program with LD_PRELOAD by the benchmark's runner,
 * it stands in front of SDL_RenderPresent and, after the real one returns, stamps the
 * time (CLOCK_MONOTONIC) and counts the frame in a small file the runner shares with
 * it. The same probe watches the floor and the game, so both are timed the same way
 * and neither needs a line of code for it.
 *
 * With SDL's software renderer on X11 the present returns once the frame has been put
 * to the X server and the server has answered (the framebuffer update ends in XSync):
 * the stamp is the moment the frame is on the X server.
 *
 * It stands in front of SDL_Init and SDL_ShowWindow as well, so that the start-up's
 * steps are timed alike in both programs: libraries loaded (SDL_Init called), SDL ready,
 * window shown, first frame drawn (its present called) and on the server.
 *
 * VELMO_PROBE_FILE names the shared file (made by the runner, laid out as
 * struct ProbeRecord in probe_record.h); without it the probe only passes the calls on.
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

#include "probe_record.h"

typedef struct SDL_Renderer SDL_Renderer;
typedef struct SDL_Window SDL_Window;
typedef void (*PresentFn)(SDL_Renderer*);
typedef int (*InitFn)(uint32_t);
typedef void (*ShowFn)(SDL_Window*);

static struct ProbeRecord* record;
static PresentFn real_present;
static InitFn real_init;
static ShowFn real_show;

__attribute__((constructor)) static void probe_open(void) {
  const char* path = getenv("VELMO_PROBE_FILE");
  if (!path || !*path) return;
  int fd = open(path, O_RDWR | O_CLOEXEC);
  if (fd < 0) return;
  void* p = mmap(NULL, sizeof(struct ProbeRecord), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  close(fd);
  if (p != MAP_FAILED) record = (struct ProbeRecord*)p;
}

static uint64_t monotonic_ns(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (uint64_t)ts.tv_sec * 1000000000u + (uint64_t)ts.tv_nsec;
}

/* SDL's own function of that name, found once. */
static void find_real(void* fn, const char* name) {
  void* sym = dlsym(RTLD_NEXT, name);
  memcpy(fn, &sym, sizeof sym); /* object to function pointer, as POSIX allows */
}

/* The first time of a step: later ones leave it as it is. */
static void stamp_first(uint64_t* at) {
  uint64_t none = 0;
  if (record) __atomic_compare_exchange_n(at, &none, monotonic_ns(), 0, __ATOMIC_RELEASE, __ATOMIC_RELAXED);
}

int SDL_Init(uint32_t flags) {
  if (!real_init) find_real(&real_init, "SDL_Init");
  if (record) stamp_first(&record->init_called_ns);
  int r = real_init ? real_init(flags) : -1;
  if (record) stamp_first(&record->init_done_ns);
  return r;
}

void SDL_ShowWindow(SDL_Window* window) {
  if (!real_show) find_real(&real_show, "SDL_ShowWindow");
  if (real_show) real_show(window);
  if (record) stamp_first(&record->shown_ns);
}

void SDL_RenderPresent(SDL_Renderer* renderer) {
  if (!real_present) find_real(&real_present, "SDL_RenderPresent");
  if (record) stamp_first(&record->present_called_ns);
  if (real_present) real_present(renderer);
  if (!record) return;
  uint64_t now = monotonic_ns();
  if (__atomic_load_n(&record->first_present_ns, __ATOMIC_RELAXED) == 0)
    __atomic_store_n(&record->first_present_ns, now, __ATOMIC_RELEASE);
  __atomic_store_n(&record->last_present_ns, now, __ATOMIC_RELEASE);
  __atomic_add_fetch(&record->presents, 1, __ATOMIC_RELEASE);
}
