// Writing 8-bit RGBA pictures as PNG files, for screenshots and the level sheets.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace engine::io {

// `rgba` holds `height` rows of `width` pixels (r, g, b, a bytes), each row starting
// `stride_bytes` after the one before. Written like the progress file (see
// write_file_atomic). False when the file cannot be written, the picture is empty, or
// there is no memory to make it (errno says which); a failed write leaves no file behind.
bool write_png(const std::filesystem::path& file, int width, int height, const unsigned char* rgba, int stride_bytes);

// Where there is no zlib (the browser's build) the PNG is written with these: the CRC-32
// of its chunks, and a zlib stream of stored (uncompressed) deflate blocks.
std::uint32_t crc32_of(const unsigned char* data, std::size_t size);
std::vector<unsigned char> zlib_stored(const unsigned char* data, std::size_t size);

}  // namespace engine::io
