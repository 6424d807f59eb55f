#include "engine/io/file_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>

namespace engine::io {
namespace {

// O_NONBLOCK keeps a FIFO put at the lock's place from hanging the open; it does not
// touch flock, whose waiting is asked for (or not) by LOCK_NB alone.
int open_lock_file(const std::filesystem::path& p) {
  const int fd = ::open(p.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
  if (fd >= 0 || (errno != EACCES && errno != EISDIR)) return fd;
  // A lock file we may not write (or a folder in its place) can still be locked.
  return ::open(p.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
}

bool same_file(int fd, const std::filesystem::path& p) {
  struct stat held {}, named {};
  return ::fstat(fd, &held) == 0 && ::lstat(p.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
         held.st_ino == named.st_ino;
}

}  // namespace

FileLock::FileLock(std::filesystem::path lock_file, std::chrono::milliseconds patience)
    : path_(std::move(lock_file)) {
  using clock = std::chrono::steady_clock;
  const auto deadline = clock::now() + patience;
  std::chrono::milliseconds pause{1};
  for (;;) {
    const int fd = open_lock_file(path_);
    if (fd < 0) {
      error_ = errno;
      return;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      // The holder before us removes the file as it lets go. A lock on a file that no
      // longer has the name guards nothing: start again with the file of that name now.
      if (same_file(fd, path_)) {
        fd_ = fd;
        state_ = State::held;
        return;
      }
      ::close(fd);
    } else {
      const int why = errno;
      ::close(fd);
      if (why != EWOULDBLOCK && why != EINTR) {
        error_ = why;  // e.g. ENOLCK: this file system keeps no locks
        return;
      }
    }
    const auto now = clock::now();
    if (now >= deadline) {
      state_ = State::busy;
      error_ = EWOULDBLOCK;
      return;
    }
    std::this_thread::sleep_for(std::min<clock::duration>(pause, deadline - now));
    pause = std::min(pause * 2, std::chrono::milliseconds{20});
  }
}

FileLock::~FileLock() {
  if (fd_ < 0) return;
  const int saved = errno;
  // Removed while still held, so nobody can take a lock on it that a newcomer would miss.
  ::unlink(path_.c_str());
  ::close(fd_);
  errno = saved;
}

}  // namespace engine::io
