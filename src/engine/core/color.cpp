/*
 * Turns hex text into colours and back, reads and writes hue, saturation and value, and measures
 * contrast. Hex text and quantizing share the same steps of 1/255, so equal steps compare equal.
 * HSV is not stored: each setter reads the other two components from the channels and rebuilds the
 * colour.
 */
#include "engine/core/color.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {
namespace {
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
int byte(float c) { return static_cast<int>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)); }
float step(float c) { return static_cast<float>(byte(c)) / 255.0f; }
}  // namespace

std::optional<Color> Color::from_hex(std::string_view text) {
  if (!text.empty() && text.front() == '#') text.remove_prefix(1);
  if (text.size() != 6) return std::nullopt;
  float ch[3];
  for (int i = 0; i < 3; ++i) {
    int hi = hex_digit(text[2 * i]), lo = hex_digit(text[2 * i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    ch[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return Color(ch[0], ch[1], ch[2], 1.0f);
}

Color Color::hex(std::string_view text) { return from_hex(text).value_or(colors::white); }

float Color::v() const { return std::max({r, g, b}); }

float Color::s() const {
  float mx = std::max({r, g, b}), mn = std::min({r, g, b});
  if (mx <= 0.0f || mx == mn) return 0.0f;
  return (mx - mn) / mx;
}

float Color::h() const {
  float mx = std::max({r, g, b}), mn = std::min({r, g, b});
  float d = mx - mn;
  if (d == 0.0f) return 0.0f;
  float h;
  // Blue above green would make the red sector negative, so 6 is added: (1, 0, 0.5) gives -0.5 + 6
  // = 5.5, a hue of about 0.917.
  if (mx == r)
    h = (g - b) / d + (g < b ? 6.0f : 0.0f);
  else if (mx == g)
    h = (b - r) / d + 2.0f;
  else
    h = (r - g) / d + 4.0f;
  h /= 6.0f;
  // A tiny negative step plus 6 can round to a full 6, and hue 1 has to read as 0.
  if (h >= 1.0f) h -= 1.0f;
  return h;
}

Color Color::from_hsv(float h, float s, float v, float a) { return hsv_to_rgb(h, s, v, a); }

// On a grey this changes nothing, as s() reads 0 and the new hue is lost.
void Color::set_h(float nh) { *this = from_hsv(nh, s(), v(), a); }
void Color::set_s(float ns) { *this = from_hsv(h(), ns, v(), a); }
void Color::set_v(float nv) { *this = from_hsv(h(), s(), nv, a); }

std::string Color::to_hex() const {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", byte(r), byte(g), byte(b));
  return buf;
}

Color Color::quantized() const { return {step(r), step(g), step(b), step(a)}; }

double relative_luminance(const Color& c) {
  auto linear = [](float ch) {
    double v = std::lround(std::clamp(ch, 0.0f, 1.0f) * 255.0f) / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

double contrast_ratio(const Color& a, const Color& b) {
  double la = relative_luminance(a), lb = relative_luminance(b);
  // The lighter goes on top, so argument order does not matter: black and white give 1.05 / 0.05 =
  // 21.
  if (la < lb) std::swap(la, lb);
  return (la + 0.05) / (lb + 0.05);
}

void PrintTo(const Color& c, std::ostream* os) {
  *os << "Color(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

}  // namespace engine
