// A font object: one font file at a whole-number pixel size that can be changed. Labels
// share it by pointer, so lowering its size shrinks every label that uses it.
#pragma once
#include <string>
#include <string_view>

#include "engine/core/element.hpp"
#include "engine/core/services.hpp"

namespace engine {

inline constexpr const char* kDefaultFont = "resources/fonts/main.ttf";

class Font : public Ownable {
 public:
  Font(TextService* text, int size, std::string file = kDefaultFont)
      : text_(text), file_(std::move(file)), size_(size < 1 ? 1 : size) {}
  int size() const { return size_; }
  void set_size(int s) { size_ = s < 1 ? 1 : s; }
  const std::string& file() const { return file_; }
  // Width of the text on one line at the current size, logical pixels.
  float text_width(std::string_view text) const;
  // Lowers the size `step` pixels at a time until the text fits `width`, never below
  // `smallest`.
  void shrink_to_fit(std::string_view text, float width, int smallest, int step = 1) {
    while (size_ - step >= smallest && text_width(text) > width) set_size(size_ - step);
  }

 private:
  TextService* text_;
  std::string file_;
  int size_;
};

}  // namespace engine
