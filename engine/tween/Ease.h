#pragma once
#include <limits>

namespace engine {

// Easing curves for tweens: progress 0..1 in, eased progress out (0 at 0 and 1 at 1 exactly).
enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
    Flash, InFlash, OutFlash, InOutFlash,
};

// The ease a tween gets when none is asked for.
constexpr Ease kDefaultEase = Ease::OutQuad;
// "Use the curve's own default" for the optional parameters.
constexpr float kEaseDefault = std::numeric_limits<float>::quiet_NaN();

// param: Back overshoot (default 1.70158), Elastic amplitude (default 1; below 1 counts as 1),
// Flash number of flashes (default 2, rounded, at least 1). period: Elastic period (default 0.3,
// 0.45 for InOutElastic). Other curves ignore both. t is clamped to 0..1.
float Evaluate(Ease ease, float t, float param = kEaseDefault, float period = kEaseDefault);

// "OutQuad" etc.; "?" for a value outside the enum.
const char* EaseName(Ease ease);

}  // namespace engine
