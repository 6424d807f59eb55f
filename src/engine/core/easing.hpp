// Stateless easing curves: t from 0 to 1 in, eased fraction out. Every curve is exactly
// 0 at t = 0 and exactly 1 at t = 1, also bounce and elastic.
#pragma once

namespace engine {

enum class Curve { linear, sine, quad, cubic, quint, expo, bounce, elastic };
enum class Ease { in, out, in_out };

double ease(Curve curve, Ease ease, double t);

}  // namespace engine
