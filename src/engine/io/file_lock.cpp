#include "engine/io/file_lock.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <string>
#include <thread>

#include "engine/io/atomic_file.hpp"

namespace engine::io {
namespace {

// O_NONBLOCK keeps a FIFO put at the lock's place from hanging the open; it does not
// touch flock, whose waiting is asked for (or not) by LOCK_NB alone.
// `created`: the file was made by this open.
int open_lock_file(const std::filesystem::path& p, bool& created) {
  constexpr int kFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
  created = false;
  int fd = ::open(p.c_str(), O_RDWR | O_CREAT | O_EXCL | kFlags, 0600);
  if (fd >= 0) {
    created = true;
    return fd;
  }
  if (errno != EEXIST) return fd;
  fd = ::open(p.c_str(), O_RDWR | kFlags);
  if (fd >= 0 || (errno != EACCES && errno != EISDIR)) return fd;
  // A lock file we may not write (or a folder in its place) can still be locked.
  return ::open(p.c_str(), O_RDONLY | kFlags);
}

bool same_file(int fd, const std::filesystem::path& p) {
  struct stat held {}, named {};
  return ::fstat(fd, &held) == 0 && ::lstat(p.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
         held.st_ino == named.st_ino;
}

// flock without waiting: 0, or the errno of why not (EWOULDBLOCK: someone holds it).
int try_flock(int fd) {
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return 0;
    if (errno != EINTR) return errno;
  }
}

void close_keeping_errno(int fd) {
  const int saved = errno;
  ::close(fd);
  errno = saved;
}

// ---------------------------------------------------------------- the marker

// A marker that nobody clears (its maker on another machine is stopped, or the file is
// not a marker at all) gives way after this long: a save takes milliseconds.
constexpr std::time_t kMarkerStaleSeconds = 30;

std::string host_name() {
  std::array<char, 256> name{};
  if (::gethostname(name.data(), name.size() - 1) != 0) return "?";
  return name.data();
}

std::string marker_text() { return std::to_string(static_cast<long>(::getpid())) + " " + host_name() + "\n"; }

// What a marker says, never following a link and never waiting on a FIFO; "" when
// it cannot be read.
std::string read_marker(const std::filesystem::path& p) {
  const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return {};
  std::array<char, 512> buf{};
  const ssize_t n = ::read(fd, buf.data(), buf.size());
  close_keeping_errno(fd);
  return n > 0 ? std::string(buf.data(), static_cast<std::size_t>(n)) : std::string();
}

// A marker whose maker is gone: on this machine its process no longer runs (or it bears
// our own number, which no live process but us can have); from elsewhere, or unreadable,
// when it has lain there too long.
bool stale(const std::filesystem::path& p, const std::string& text) {
  long pid = 0;
  std::array<char, 256> host{};
  if (std::sscanf(text.c_str(), "%ld %255s", &pid, host.data()) == 2 && pid > 0 && host_name() == host.data()) {
    if (pid == static_cast<long>(::getpid())) return true;
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
  }
  struct stat st {};
  if (::lstat(p.c_str(), &st) != 0) return true;  // gone already: try again
  return std::time(nullptr) - st.st_mtime > kMarkerStaleSeconds;
}

// Moves the stale marker out of the way; one made anew meanwhile by another copy, moved
// by mistake, is put back.
void clear_stale(const std::filesystem::path& p, const std::string& seen) {
  std::filesystem::path aside = p;
  aside += ".stale." + std::to_string(static_cast<long>(::getpid()));
  if (::rename(p.c_str(), aside.c_str()) != 0) return;
  if (read_marker(aside) == seen || !rename_no_replace(aside, p)) ::unlink(aside.c_str());
}

}  // namespace

std::filesystem::path FileLock::marker_of(const std::filesystem::path& lock_file) {
  std::filesystem::path m = lock_file;
  m += ".held";
  return m;
}

FileLock::FileLock(std::filesystem::path lock_file, std::chrono::milliseconds patience)
    : path_(std::move(lock_file)) {
  using clock = std::chrono::steady_clock;
  const auto deadline = clock::now() + patience;
  std::chrono::milliseconds pause{1};
  for (;;) {
    state_ = try_once();
    if (state_ != State::busy) return;
    const auto now = clock::now();
    if (now >= deadline) return;
    std::this_thread::sleep_for(std::min<clock::duration>(pause, deadline - now));
    pause = std::min(pause * 2, std::chrono::milliseconds{20});
  }
}

FileLock::State FileLock::try_once() {
  kind_ = Kind::none;
  // The lock file. The holder before us removes it as it lets go: a lock on a file that
  // no longer has the name guards nothing, so it is taken again on the file of that name.
  int file_error = 0;
  for (int tries = 0; tries < 8 && file_fd_ < 0 && file_error == 0; ++tries) {
    bool created = false;
    const int fd = open_lock_file(path_, created);
    if (fd < 0) {
      file_error = errno;
      break;
    }
    const int why = try_flock(fd);
    if (why == 0 && same_file(fd, path_)) {
      file_fd_ = fd;
      break;
    }
    close_keeping_errno(fd);
    if (why == EWOULDBLOCK) {
      error_ = EWOULDBLOCK;
      return State::busy;
    }
    // e.g. ENOLCK: this file system keeps no locks, so nobody holds the file just made
    // either, and it goes again; 0: try again.
    if (why != 0 && created) ::unlink(path_.c_str());
    file_error = why;
  }
  if (file_fd_ < 0 && file_error == 0) {
    error_ = EWOULDBLOCK;  // the name kept changing under us: someone is busy with it
    return State::busy;
  }

  // The folder, which every copy can lock even where the lock file cannot be had.
  const std::filesystem::path dir = path_.has_parent_path() ? path_.parent_path() : std::filesystem::path(".");
  const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    const int why = try_flock(dfd);
    if (why == 0) {
      folder_fd_ = dfd;
    } else {
      close_keeping_errno(dfd);
      if (why == EWOULDBLOCK) {
        release();
        error_ = EWOULDBLOCK;
        return State::busy;
      }
    }
  }
  error_ = file_error;
  if (file_fd_ >= 0 || folder_fd_ >= 0) {
    kind_ = file_fd_ >= 0 ? Kind::lock_file : Kind::folder;
    return State::held;
  }
  return try_marker();
}

FileLock::State FileLock::try_marker() {
  const std::filesystem::path m = marker_of(path_);
  const std::string mine = marker_text();
  for (int tries = 0; tries < 4; ++tries) {
    const int fd = ::open(m.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      // A marker left empty (the disk is full) is still ours; others see it as stale in time.
      const ssize_t n = ::write(fd, mine.data(), mine.size());
      (void)n;
      ::close(fd);
      marker_ = true;
      kind_ = Kind::marker;
      return State::held;
    }
    if (errno != EEXIST) {
      if (error_ == 0) error_ = errno;
      return State::unavailable;
    }
    const std::string seen = read_marker(m);
    if (!stale(m, seen)) break;
    clear_stale(m, seen);
  }
  error_ = EWOULDBLOCK;
  return State::busy;
}

void FileLock::release() {
  const int saved = errno;
  // Removed while still held, so nobody can take a lock on it that a newcomer would miss.
  if (file_fd_ >= 0) {
    ::unlink(path_.c_str());
    ::close(file_fd_);
  }
  if (folder_fd_ >= 0) ::close(folder_fd_);
  if (marker_) ::unlink(marker_of(path_).c_str());
  file_fd_ = folder_fd_ = -1;
  marker_ = false;
  errno = saved;
}

FileLock::~FileLock() { release(); }

}  // namespace engine::io
