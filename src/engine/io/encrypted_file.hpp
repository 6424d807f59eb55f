// The password-encrypted file that holds the player's progress: a wrong password or a
// damaged file is detected and reported, never read as progress.
#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine::io {

enum class ReadStatus { ok, missing, unreadable, too_large, damaged };  // damaged also covers a wrong password

// text is filled only when status is ok.
struct ReadResult {
  ReadStatus status = ReadStatus::missing;
  std::string text;
};

// max_bytes bounds the file on disk (the text plus a 64-byte envelope).
ReadResult read_encrypted(const std::filesystem::path& file, std::string_view password,
                          std::size_t max_bytes = 1 << 20);

// Starts deriving the key of the file as it is now, on a thread of its own: the key
// stretching is most of what a read costs, and a start-up has other work to do meanwhile.
// A read_encrypted of the same file and password takes the key if the file's salt is
// still the one it was made for (and else derives its own); until then it waits for it.
// Nothing is weakened: the same key from the same stretching, wiped once the read has
// taken it (or at exit, if no read does). Where there are no threads it does nothing.
void prefetch_key(const std::filesystem::path& file, std::string_view password);
// A key is being made ahead and is not ready yet: a read now would wait for it.
bool prefetch_pending();

// Replaces the file atomically (see write_file_atomic: a new file is private to the
// user, a replaced one keeps its permission bits); false when nothing was saved, with
// errno saying why.
bool write_encrypted(const std::filesystem::path& file, std::string_view password,
                     std::string_view text);

}  // namespace engine::io
