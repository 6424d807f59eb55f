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
 * VELMO_PROBE_FILE names the shared file (made by the runner, laid out as
 * struct ProbeRecord in probe_record.h); without it the probe only passes the call on.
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
typedef void (*PresentFn)(SDL_Renderer*);

static struct ProbeRecord* record;
static PresentFn real_present;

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

void SDL_RenderPresent(SDL_Renderer* renderer) {
  if (!real_present) {
    void* sym = dlsym(RTLD_NEXT, "SDL_RenderPresent");
    memcpy(&real_present, &sym, sizeof real_present); /* object to function pointer, as POSIX allows */
  }
  if (real_present) real_present(renderer);
  if (!record) return;
  uint64_t now = monotonic_ns();
  if (__atomic_load_n(&record->first_present_ns, __ATOMIC_RELAXED) == 0)
    __atomic_store_n(&record->first_present_ns, now, __ATOMIC_RELEASE);
  __atomic_store_n(&record->last_present_ns, now, __ATOMIC_RELEASE);
  __atomic_add_fetch(&record->presents, 1, __ATOMIC_RELEASE);
}
