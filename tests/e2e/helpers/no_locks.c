/* A file system that keeps no locks, for the progress file's tests: put in front of a
   program with LD_PRELOAD, every flock is refused as such a file system refuses it (a
   network folder without its lock service, say). */
#include <errno.h>
#include <sys/file.h>

int flock(int fd, int operation) {
  (void)fd;
  (void)operation;
  errno = ENOLCK;
  return -1;
}
