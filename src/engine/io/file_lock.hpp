// A lock that every process which rewrites one file takes first, so that their
// read-change-write turns never interleave: an advisory lock (flock) on a lock file.
#pragma once
#include <chrono>
#include <filesystem>

namespace engine::io {

class FileLock {
 public:
  enum class State {
    held,         // ours until the object goes
    busy,         // another process kept it for the whole patience
    unavailable,  // the lock file cannot be made or locked here (see error())
  };

  // Takes the lock on `lock_file` (created when missing), waiting at most `patience`
  // while someone else holds it; never waits longer, whatever the other process does.
  FileLock(std::filesystem::path lock_file, std::chrono::milliseconds patience);
  // Removes the lock file and lets go, so a folder is left as it was found.
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  State state() const { return state_; }
  bool held() const { return state_ == State::held; }
  int error() const { return error_; }  // errno of why it is not held (EWOULDBLOCK when busy)

 private:
  std::filesystem::path path_;
  int fd_ = -1;
  State state_ = State::unavailable;
  int error_ = 0;
};

}  // namespace engine::io
