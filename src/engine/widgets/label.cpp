/*
 * Measures text for a font and turns a label into one text command, scaled with its rectangle.
 */
#include "engine/widgets/label.hpp"

namespace engine {

float Font::text_width(std::string_view text) const {
  if (text.empty()) return 0;
  // Without a text service the width is estimated per byte: 4 bytes at size 20 give 0.55 * 20 * 4
  // = 44.
  if (!text_) return 0.55f * static_cast<float>(size_) * static_cast<float>(text.size());
  return text_->text_width(file_, size_, text);
}

void Label::draw(DrawList& out, const DrawCmd& base) const {
  if (text_.empty() || !font_) return;
  DrawCmd c = base;
  c.kind = DrawCmd::Kind::text;
  c.text = text_;
  c.font = font_->file();
  // The text grows and shrinks with the element's scale on screen.
  const float sy = size().y == 0 ? 1.0f : base.rect.size.y / size().y;
  c.font_px = static_cast<float>(font_->size()) * sy;
  c.color = base.color * self_modulate() * font_color_;
  c.outline = base.color * self_modulate() * outline_color_;
  c.outline_px = outline_size_ * sy;
  c.align = align_;
  // Tested on the font colour alone, so a fully transparent text drops its outline too.
  if (c.color.a <= 0.0f) return;
  out.cmds.push_back(std::move(c));
}

}  // namespace engine
