// Files embedded into the binary at build time (sounds, font, level tables), found by
// their logical path such as "resources/sounds/correct.wav".
#pragma once
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace engine {

struct Resource {
  const char* path;
  const unsigned char* data;
  std::size_t size;
};

namespace resources {
// Makes a table of embedded files known; later tables win for equal paths.
void add(std::span<const Resource> table);
std::optional<std::span<const unsigned char>> find(std::string_view path);
std::optional<std::string_view> text(std::string_view path);
// Every known path that starts with `prefix`, in table order.
std::span<const Resource> all();
}  // namespace resources

}  // namespace engine
