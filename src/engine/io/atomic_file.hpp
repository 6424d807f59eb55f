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
// are removed by the next save. The new file keeps the permission bits of the one it
// replaces; a file that was not there is created with `new_file_mode` (less the umask).
// The temporary is made with O_EXCL, so nothing that lies in the way (a symlink, another
// writer's file) is ever followed or overwritten. On failure errno says why.
bool write_file_atomic(const std::filesystem::path& file, std::string_view bytes, unsigned new_file_mode = 0600);

// Renames `from` to `to` only if nothing is at `to`, in one step: an existing `to` is
// never replaced (false with errno EEXIST). On other failures errno says why.
bool rename_no_replace(const std::filesystem::path& from, const std::filesystem::path& to);

// Reads a whole regular file of at most max_bytes; nullopt when missing, not a regular file
// (e.g. a directory), unreadable, or larger than max_bytes. Never reads more than
// max_bytes + 1 bytes, so a huge file costs nothing to refuse.
std::optional<std::string> read_file(const std::filesystem::path& file, std::size_t max_bytes);

}  // namespace engine::io
