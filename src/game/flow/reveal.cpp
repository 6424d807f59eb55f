#include "game/flow/reveal.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/easing.hpp"
#include "game/board/square.hpp"
#include "game/pictures/textures.hpp"
#include "game/ui/names.hpp"

namespace game {

using engine::Color;
using engine::Vec2;

PictureCells picture_of(const SquareBoard& board) {
  PictureCells out{};
  for (int c = 0; c < board.width() && c < 8; ++c)
    for (int r = 0; r < board.height() && r < 8; ++r)
      if (const std::optional<ColorId> id = board.color_at({c, r})) out[static_cast<std::size_t>(r * 8 + c)] = board.tint(*id);
  return out;
}

PictureCells gradient_of(const SquareBoard& board, std::array<int, 2> hue_range) {
  std::array<bool, 64> present{};
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) present[static_cast<std::size_t>(r * 8 + c)] = board.color_at({c, r}).has_value();
  return gradient_cells(present, board.square_colors(), hue_range);
}

PictureCells gradient_cells(const std::array<bool, 64>& present, std::vector<Color> colors, std::array<int, 2> hue_range) {
  // A hue's place over the range, from its low end (which may lie below 0 degrees).
  const double low = hue_range[0];
  auto place = [low](const Color& c) { return std::fmod(c.h() * 360.0 - low + 720.0, 360.0); };
  std::stable_sort(colors.begin(), colors.end(), [&](const Color& a, const Color& b) { return place(a) < place(b); });
  // The cells with a square in the order the colours fall on them: a set's range along the
  // diagonals from the top-left corner, each diagonal from the top down; the whole circle
  // of hues (the rainbow's) round the board's middle as a colour wheel, clockwise from the
  // top, so that the first hue meets the last one again.
  const bool circle = hue_range[1] - hue_range[0] >= 360;
  auto key = [circle](int c, int r) {
    const double x = c - 3.5, y = r - 3.5;
    if (!circle) return (c + r) * 8.0 + r;
    const double turn = std::atan2(x, -y);  // 0 at the top, growing clockwise
    return turn < 0 ? turn + 2 * std::numbers::pi : turn;
  };
  std::vector<int> walk;
  for (int i = 0; i < 64; ++i)
    if (present[static_cast<std::size_t>(i)]) walk.push_back(i);
  std::stable_sort(walk.begin(), walk.end(), [&](int a, int b) { return key(a % 8, a / 8) < key(b % 8, b / 8); });
  PictureCells out{};
  for (std::size_t i = 0; i < walk.size() && i < colors.size(); ++i) out[static_cast<std::size_t>(walk[i])] = colors[i];
  return out;
}

Reveal::Reveal() : engine::Element(names::kReveal) {}

void Reveal::start() {
  if (!started_at_ && host()) started_at_ = host()->now();
}

double Reveal::elapsed() const { return started_at_ && host() ? host()->now() - *started_at_ : 0.0; }

void Reveal::process(double) {
  if (started_at_ && !over()) host()->keep_awake();
}

void Reveal::draw(engine::DrawList& out, const engine::DrawCmd& base) const {
  if (!started_at_) return;
  const double t = elapsed();
  const Vec2 cell = base.rect.size / 8.0f;
  auto present = [this](int c, int r) { return c >= 0 && r >= 0 && c < 8 && r < 8 && cells[static_cast<std::size_t>(r * 8 + c)]; };
  // The sheen: a soft band along the diagonals, from the top-left corner to the bottom-right.
  const double sheen = (t - kSheenAt) / kSheenSeconds;
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) {
      if (!present(c, r)) continue;
      const double k = std::clamp((t - kRevealDelay - (c + r) * kWaveStep) / kCellSeconds, 0.0, 1.0);
      if (k <= 0) continue;
      const float e = static_cast<float>(engine::ease(engine::Curve::cubic, engine::Ease::out, k));
      const float inset = cell.x * kBallInset * (1 - e);
      engine::DrawCmd d = base;
      d.kind = engine::DrawCmd::Kind::rect;
      d.rect = {base.rect.pos + Vec2{cell.x * static_cast<float>(c), cell.y * static_cast<float>(r)} + Vec2{inset, inset},
                cell - Vec2{2 * inset, 2 * inset}};
      // A whole cell reaches into the next one to its right and below (see kCellReach); the
      // sheen lies on the cell itself, never twice on a strip of it.
      const engine::Rect own = d.rect;
      if (e >= 1) {
        if (present(c + 1, r)) d.rect.size.x += cell.x * kCellReach;
        if (present(c, r + 1)) d.rect.size.y += cell.y * kCellReach;
      }
      d.color = base.color * cells[static_cast<std::size_t>(r * 8 + c)]->with_alpha(e);
      out.cmds.push_back(d);
      if (sheen > 0 && sheen < 1) {
        d.rect = own;
        const double along = (c + r) / 14.0;
        const double glow = std::max(0.0, 1.0 - std::abs(along - (sheen * 1.4 - 0.2)) / 0.18);
        if (glow > 0) {
          d.color = base.color * engine::colors::white.with_alpha(static_cast<float>(0.35 * glow));
          out.cmds.push_back(d);
        }
      }
    }
  // A few small stars twinkle round the picture while the sheen crosses it.
  if (sheen > 0 && sheen < 1) {
    static constexpr std::array<Vec2, 6> kSpots{{{-0.03f, 0.1f}, {0.35f, -0.04f}, {1.02f, 0.22f}, {0.7f, -0.03f}, {1.01f, 0.8f}, {-0.02f, 0.66f}}};
    for (std::size_t i = 0; i < kSpots.size(); ++i) {
      const double k = std::clamp(sheen * 1.6 - static_cast<double>(i) * 0.1, 0.0, 1.0);
      const float s = static_cast<float>(std::sin(k * 3.14159265358979)) * cell.x * 0.55f;
      if (s <= 0.5f) continue;
      engine::DrawCmd d = base;
      d.kind = engine::DrawCmd::Kind::texture;
      d.texture = textures::kStar;
      const Vec2 at = base.rect.pos + Vec2{kSpots[i].x * base.rect.size.x, kSpots[i].y * base.rect.size.y};
      d.rect = {at - Vec2{s, s} * 0.5f, {s, s}};
      d.color = base.color * Color::hex("ffe27a");
      out.cmds.push_back(d);
    }
  }
}

void Reveal::describe(nlohmann::json& out) const {
  int n = 0;
  for (const auto& c : cells) n += c.has_value();
  out = {{"started", started()}, {"settled", started() && settled()}, {"over", started() && over()}, {"gradient", gradient},
         {"cells", n}};
}

}  // namespace game
