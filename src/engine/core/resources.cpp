/*
 * Keeps the embedded files in one process-wide list that add() fills and the lookups scan from the
 * front. Entries are copied, but the path and data they point to are not, so those must outlive
 * the list.
 */
#include "engine/core/resources.hpp"

#include <vector>

namespace engine::resources {
namespace {
std::vector<Resource>& table() {
  static std::vector<Resource> t;
  return t;
}
}  // namespace

void add(std::span<const Resource> more) {
  for (const Resource& r : more) {
    bool replaced = false;
    for (Resource& have : table()) {
      if (std::string_view(have.path) == r.path) {
        // Overwriting in place keeps paths unique, so the first hit in find() is the only one.
        have = r;
        replaced = true;
      }
    }
    if (!replaced) table().push_back(r);
  }
}

std::optional<std::span<const unsigned char>> find(std::string_view path) {
  for (const Resource& r : table())
    if (std::string_view(r.path) == path) return std::span<const unsigned char>(r.data, r.size);
  return std::nullopt;
}

std::optional<std::string_view> text(std::string_view path) {
  auto bytes = find(path);
  if (!bytes) return std::nullopt;
  return std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size());
}

// The span points into the vector: an add() that makes it grow leaves earlier spans dangling.
std::span<const Resource> all() { return table(); }

}  // namespace engine::resources
