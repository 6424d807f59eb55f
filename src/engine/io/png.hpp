// Writing 8-bit RGBA pictures as PNG files, for screenshots and the level sheets.
#pragma once
#include <filesystem>

namespace engine::io {

// `rgba` holds `height` rows of `width` pixels (r, g, b, a bytes), each row starting
// `stride_bytes` after the one before. Written like the progress file (see
// write_file_atomic). False when the file cannot be written, the picture is empty, or
// there is no memory to make it (errno says which); a failed write leaves no file behind.
bool write_png(const std::filesystem::path& file, int width, int height, const unsigned char* rgba, int stride_bytes);

}  // namespace engine::io
