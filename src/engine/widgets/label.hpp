// A line of text in its rectangle, in a shared Font, with a font colour and an outline.
#pragma once
#include "engine/core/element.hpp"
#include "engine/widgets/font.hpp"

namespace engine {

// The setters only store their value; draw() reads the fields afresh each time, so a change shows
// with the next draw.
class Label : public Element {
 public:
  explicit Label(std::string name = "Label", Font* font = nullptr, std::string text = {})
      : Element(std::move(name)), font_(font), text_(std::move(text)) {}
  const std::string& text() const { return text_; }
  void set_text(std::string t) { text_ = std::move(t); }
  Font* font() const { return font_; }
  // The label keeps a bare pointer and does not delete the font, which must stay alive while it is
  // set here; with nullptr nothing is drawn.
  void set_font(Font* f) { font_ = f; }
  Color font_color() const { return font_color_; }
  void set_font_color(Color c) { font_color_ = c; }
  Color outline_color() const { return outline_color_; }
  void set_outline_color(Color c) { outline_color_ = c; }
  float outline_size() const { return outline_size_; }
  // Given at the element's unscaled size: drawn at twice its height, an outline of 2 becomes 4, in
  // step with the text.
  void set_outline_size(float px) { outline_size_ = px; }
  Align align() const { return align_; }
  void set_align(Align a) { align_ = a; }
  void draw(DrawList& out, const DrawCmd& base) const override;

 private:
  Font* font_;
  std::string text_;
  Color font_color_ = colors::white;
  Color outline_color_ = colors::black;
  float outline_size_ = 0;
  Align align_ = Align::center;
};

}  // namespace engine
