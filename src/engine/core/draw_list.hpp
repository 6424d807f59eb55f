// What the element tree asks the platform's renderer to draw in one frame: textured
// quads, text and thick lines in logical screen coordinates, each with its final tint,
// in drawing order.
#pragma once
#include <string>
#include <vector>

#include "engine/core/color.hpp"
#include "engine/core/vec2.hpp"

namespace engine {

enum class Align { left, center, right };

struct DrawCmd {
  enum class Kind { texture, text, polyline, rect };
  Kind kind = Kind::texture;
  int layer = 0;  // drawing layers above the screens
  int z = 0;      // effective draw order inside the layer
  int order = 0;  // tree order, keeps equal z stable
  Rect rect;      // destination, logical pixels
  Color color = colors::white;
  std::string texture;  // texture description (see platform/painters.hpp), e.g. "disc" or "rounded:0.25"
  // text
  std::string text;
  std::string font;  // resource path of the font file
  float font_px = 0;  // size in logical pixels, already scaled
  Color outline = colors::black;
  float outline_px = 0;
  Align align = Align::left;
  // polyline, logical pixels
  std::vector<Vec2> points;
  float width = 1;
};

struct DrawList {
  std::vector<DrawCmd> cmds;
  void sort();  // by layer, then z, then tree order
  void clear() { cmds.clear(); }
};

}  // namespace engine
