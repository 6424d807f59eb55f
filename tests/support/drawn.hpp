// The colours the game makes are the colours the screen shows: every channel on its 8-bit
// step, so within half a step of the exact value of its rule. That moves a pastel's hue by
// less than 0.36 degrees. Tests of exact palette values compare within these.
#pragma once

namespace testing_support {

inline constexpr float kHalfStep = 0.5f / 255.0f;
inline constexpr double kStepHueDegrees = 0.36;

}  // namespace testing_support
