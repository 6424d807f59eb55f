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

// Replaces the file atomically (see write_file_atomic: a new file is private to the
// user, a replaced one keeps its permission bits); false when nothing was saved, with
// errno saying why.
bool write_encrypted(const std::filesystem::path& file, std::string_view password,
                     std::string_view text);

}  // namespace engine::io
