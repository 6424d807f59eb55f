// Plain 2D vector and rectangle in logical pixels, y growing downward.
#pragma once
#include <cmath>
#include <ostream>

namespace engine {

// A small value passed by copy: the arithmetic operators return a new vector, and only += and -=
// change the one they are called on.
struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float k) const { return {x * k, y * k}; }
  constexpr Vec2 operator/(float k) const { return {x / k, y / k}; }
  // Multiplies component by component, (2, 3) * (4, 5) = (8, 15); it is not a dot product.
  constexpr Vec2 operator*(Vec2 o) const { return {x * o.x, y * o.y}; }
  constexpr Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  constexpr Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  // Compares the floats exactly, without a tolerance, so results of different calculations may
  // differ in the last bit.
  constexpr bool operator==(const Vec2&) const = default;
  float length() const { return std::sqrt(x * x + y * y); }
};

inline void PrintTo(const Vec2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
inline std::ostream& operator<<(std::ostream& os, const Vec2& v) { PrintTo(v, &os); return os; }

struct Rect {
  Vec2 pos, size;
  constexpr bool contains(Vec2 p) const {
    // The left and top edges belong to the rectangle, the right and bottom ones do not: from 0
    // with width 10, x = 0 is inside and x = 10 is outside. A rectangle of zero size contains
    // nothing.
    return p.x >= pos.x && p.y >= pos.y && p.x < pos.x + size.x && p.y < pos.y + size.y;
  }
  constexpr Vec2 center() const { return pos + size * 0.5f; }
};

// Room kept clear along each edge of a rectangle (a phone's notch, its home indicator).
struct Insets {
  float left = 0, top = 0, right = 0, bottom = 0;
  constexpr Vec2 top_left() const { return {left, top}; }
  // What the insets take from a size: left 10 and right 20 make it 30 narrower.
  constexpr Vec2 total() const { return {left + right, top + bottom}; }
  constexpr Insets operator/(float k) const { return {left / k, top / k, right / k, bottom / k}; }
  constexpr bool operator==(const Insets&) const = default;
};

inline void PrintTo(const Insets& i, std::ostream* os) {
  *os << "(left " << i.left << ", top " << i.top << ", right " << i.right << ", bottom " << i.bottom << ")";
}

}  // namespace engine
