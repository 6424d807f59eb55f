// Whole-file reads and crash-safe whole-file writes for the player's data: a save is
// either the old one or the new one on disk, never half of each.
#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine::io {

// Replaces `file` atomically: writes a temporary file beside it, flushes it to disk (fsync),
// renames it over the old one, fsyncs the directory. On any failure returns false and the old
// file is untouched; the temporary is removed. (One exception: if only the final directory
// fsync fails, the new file is already in place but not known to be durable; that also
// returns false.) Temporaries left beside the file by a writer that was killed mid-save
// are removed by the next save.
bool write_file_atomic(const std::filesystem::path& file, std::string_view bytes);

// Reads a whole regular file of at most max_bytes; nullopt when missing, not a regular file
// (e.g. a directory), unreadable, or larger than max_bytes. Never reads more than
// max_bytes + 1 bytes, so a huge file costs nothing to refuse.
std::optional<std::string> read_file(const std::filesystem::path& file, std::size_t max_bytes);

}  // namespace engine::io
