// A lock that every process which rewrites one file takes first, so that their
// read-change-write turns never interleave. Taken without waiting unless asked to wait.
//
// What is locked: an advisory lock (flock) on a lock file, which older builds of the game
// take too, and one on the folder that holds it, so that copies of the game still keep
// their turns where the lock file cannot be had (a link or something unreadable at its
// place). Where the file system keeps no locks at all, a marker file made with O_EXCL
// takes their place; a marker left by a process that is gone is cleared.
#pragma once
#include <chrono>
#include <filesystem>

namespace engine::io {

class FileLock {
 public:
  enum class State {
    held,         // ours until the object goes
    busy,         // another process holds it (for the whole patience, when waiting)
    unavailable,  // no lock of any kind can be had here (see error())
  };
  // What holds it.
  enum class Kind { none, lock_file, folder, marker };

  // Takes the lock of `lock_file` (created when missing) at once, or says why not.
  explicit FileLock(std::filesystem::path lock_file) : FileLock(std::move(lock_file), std::chrono::milliseconds{0}) {}
  // The same, waiting at most `patience` while someone else holds it; never longer,
  // whatever the other process does.
  FileLock(std::filesystem::path lock_file, std::chrono::milliseconds patience);
  // Removes the lock file (or the marker) and lets go, so a folder is left as it was found.
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  State state() const { return state_; }
  bool held() const { return state_ == State::held; }
  // The lock file itself when it could be had; else the folder, else the marker.
  Kind kind() const { return kind_; }
  // errno of why it is not held (EWOULDBLOCK when busy); when held, of why the lock file
  // itself could not be had (0 when it was).
  int error() const { return error_; }
  // The marker's name beside a lock file.
  static std::filesystem::path marker_of(const std::filesystem::path& lock_file);

 private:
  State try_once();
  State try_marker();
  void release();

  std::filesystem::path path_;
  int file_fd_ = -1, folder_fd_ = -1;
  bool marker_ = false;
  State state_ = State::unavailable;
  Kind kind_ = Kind::none;
  int error_ = 0;
};

}  // namespace engine::io
