#include "engine/io/atomic_file.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>  // also renameat2, a GNU extension
#include <cstdlib>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine::io {
namespace {

// Owns a file descriptor; closing is explicit where its result matters.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    // A failure being reported must keep its errno through the clean-up.
    const int saved = errno;
    close();
    errno = saved;
  }
  int get() const { return fd_; }
  void reset(int fd) {
    close();
    fd_ = fd;
  }
  bool valid() const { return fd_ >= 0; }
  bool close() {
    if (fd_ < 0) return true;
    // On Linux the descriptor is gone even when close reports EINTR; never retry.
    const bool ok = ::close(fd_) == 0;
    fd_ = -1;
    return ok;
  }

 private:
  int fd_;
};

bool write_all(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

bool fsync_retry(int fd) {
  while (::fsync(fd) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

// A name beside the target that no other writer picks: two saves racing in one
// process or in two processes each get their own temporary, and O_EXCL catches the rest.
std::string temp_name(const std::string& base, unsigned attempt) {
  static std::atomic<unsigned long> counter{0};
  const auto ticks = static_cast<unsigned long long>(
      std::chrono::steady_clock::now().time_since_epoch().count());
  char suffix[80];
  std::snprintf(suffix, sizeof suffix, ".tmp.%ld.%lu.%llx.%u", static_cast<long>(::getpid()),
                counter.fetch_add(1, std::memory_order_relaxed), ticks, attempt);
  return "." + base + suffix;
}

// A save killed between making its temporary and the rename leaves the temporary behind,
// and every later kill would add one more. Before each save the temporaries of writers
// that are gone are removed; one whose process still runs may be mid-save and stays.
void remove_stale_temporaries(const std::filesystem::path& dir, const std::string& base) {
  const std::string prefix = "." + base + ".tmp.";
  std::error_code ec;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    const char* digits = name.c_str() + prefix.size();
    char* stop = nullptr;
    errno = 0;
    const long pid = std::strtol(digits, &stop, 10);
    if (stop == digits || *stop != '.' || errno != 0 || pid <= 0 || pid == static_cast<long>(::getpid())) continue;
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    ::unlink(it->path().c_str());
  }
}

bool write_file_atomic_impl(const std::filesystem::path& file, std::string_view bytes, unsigned new_file_mode) {
  const std::string base = file.filename().string();
  if (base.empty() || base == "." || base == "..") {
    errno = EINVAL;
    return false;
  }
  const std::filesystem::path dir = file.has_parent_path() ? file.parent_path() : ".";
  remove_stale_temporaries(dir, base);

  // The player's choice of who may read the file outlives the save.
  struct stat old {};
  const bool keep_mode = ::stat(file.c_str(), &old) == 0 && S_ISREG(old.st_mode);

  std::filesystem::path temp;
  Fd out;
  for (unsigned attempt = 0; attempt < 8 && !out.valid(); ++attempt) {
    temp = dir / temp_name(base, attempt);
    out.reset(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                     keep_mode ? 0600 : static_cast<mode_t>(new_file_mode & 0777)));
    if (!out.valid() && errno != EEXIST) return false;
  }
  if (!out.valid()) return false;

  // From here on a failure must take the temporary with it.
  struct TempGuard {
    const std::filesystem::path& path;
    bool armed = true;
    ~TempGuard() {
      const int saved = errno;
      if (armed) ::unlink(path.c_str());
      errno = saved;
    }
  } guard{temp};

  // A file system without modes refuses fchmod; the stricter 0600 is no reason to fail.
  if (keep_mode) (void)::fchmod(out.get(), old.st_mode & 0777);
  if (!write_all(out.get(), bytes)) return false;
  if (!fsync_retry(out.get())) return false;
  if (!out.close()) return false;
  if (::rename(temp.c_str(), file.c_str()) != 0) return false;
  guard.armed = false;

  // The rename is only durable once the directory entry is on disk. Some filesystems
  // cannot fsync a directory at all; that is no reason to call the save failed.
  Fd d(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!d.valid()) return false;
  if (!fsync_retry(d.get()) && errno != EINVAL && errno != ENOTSUP) return false;
#ifdef __EMSCRIPTEN__
  // In a browser the file system lives in memory; the page's storage part writes it
  // back to the browser's persistent storage, right after the frame.
  EM_ASM({
    if (Module.velmoFlush) Module.velmoFlush();
  });
#endif
  return true;
}

std::optional<std::string> read_file_impl(const std::filesystem::path& file,
                                          std::size_t max_bytes) {
  // O_NONBLOCK keeps a FIFO at the path from hanging the game; it does nothing to a
  // regular file, and anything else is refused below.
  Fd in(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!in.valid()) return std::nullopt;
  struct stat st {};
  if (::fstat(in.get(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > max_bytes) {
    return std::nullopt;
  }

  std::string text;
  text.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[64 * 1024];
  // The file may grow after fstat; asking for one byte past the limit tells.
  for (;;) {
    const std::size_t room = max_bytes - text.size();
    const std::size_t want = room < sizeof buffer ? room + 1 : sizeof buffer;
    const ssize_t n = ::read(in.get(), buffer, want);
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    if (n == 0) break;
    if (static_cast<std::size_t>(n) > room) return std::nullopt;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return text;
}

}  // namespace

bool write_file_atomic(const std::filesystem::path& file, std::string_view bytes, unsigned new_file_mode) {
  try {
    return write_file_atomic_impl(file, bytes, new_file_mode);
  } catch (...) {  // only allocation can throw here; a save must not take the game down
    errno = ENOMEM;
    return false;
  }
}

bool rename_no_replace(const std::filesystem::path& from, const std::filesystem::path& to) {
#if defined(RENAME_NOREPLACE)
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return false;
#endif
#ifdef __EMSCRIPTEN__
  // A browser's file system has no hard links, and belongs to this page alone: nothing
  // can come between the look and the rename.
  struct stat st {};
  if (::lstat(to.c_str(), &st) == 0) {
    errno = EEXIST;
    return false;
  }
  return ::rename(from.c_str(), to.c_str()) == 0;
#else
  // A system or file system without that flag: a hard link can never replace either. It
  // links a symlink itself, not what it points to, just as a rename moves it.
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  ::unlink(from.c_str());
  return true;
#endif
}

std::optional<std::string> read_file(const std::filesystem::path& file, std::size_t max_bytes) {
  try {
    return read_file_impl(file, max_bytes);
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace engine::io
