// Writing 8-bit RGBA pictures as PNG files, for screenshots and the level sheets.
#pragma once
#include <filesystem>

namespace engine::io {

// `rgba` holds `height` rows of `width` pixels (r, g, b, a bytes), each row starting
// `stride_bytes` after the one before. False when the file cannot be written or the
// picture is empty; a failed write leaves no file behind.
bool write_png(const std::filesystem::path& file, int width, int height, const unsigned char* rgba, int stride_bytes);

}  // namespace engine::io
