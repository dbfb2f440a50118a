/*
 * Maps tween progress to eased progress with stateless formulas. Evaluate settles the end points
 * first, so the helpers only have to be right strictly between 0 and 1, then picks a formula by
 * ease. Most "in" and "in-out" forms are built from an "out" form by mirroring time and value, or
 * by joining two half-scale copies at 0.5. NaN parameters stand for defaults, resolved partly in
 * Evaluate and partly in the helpers.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

float Pow(float t, int n) {
    float r = 1;
    for (int i = 0; i < n; ++i) r *= t;
    return r;
}

float InPow(float t, int n) { return Pow(t, n); }
float OutPow(float t, int n) { return 1 - Pow(1 - t, n); }
float InOutPow(float t, int n) {
    // Both halves meet at 0.5: for n = 2, the first gives 2 * 0.25 and the second 1 - 1/2.
    return t < 0.5f ? Pow(2, n - 1) * Pow(t, n) : 1 - Pow(2 - 2 * t, n) / 2;
}

// Negative while t < s / (s + 1), about 0.63 for s = 1.70158, so results can leave 0..1.
float InBack(float t, float s) { return t * t * ((s + 1) * t - s); }
float OutBack(float t, float s) {
    float u = t - 1;
    return 1 + u * u * ((s + 1) * u + s);
}
float InOutBack(float t, float s) {
    s *= 1.525f;
    if (t < 0.5f) {
        float u = 2 * t;
        return u * u * ((s + 1) * u - s) / 2;
    }
    float u = 2 * t - 2;
    return (u * u * ((s + 1) * u + s) + 2) / 2;
}

// Amplitude a >= 1 and period p; s is the phase that makes the curve start at 0.
struct Elastic {
    float a, p, s;
    Elastic(float amplitude, float period) {
        // Keeping a at 1 or more keeps 1 / a within the domain of asin below.
        a = std::isnan(amplitude) || amplitude < 1 ? 1 : amplitude;
        p = period > 0 ? period : 0.3f;
        // Makes Wave(0) equal -1 for any a, as a * sin(-asin(1 / a)) = -1; with a = 1 and p = 0.3,
        // s is 0.075.
        s = p / (2 * kPi) * std::asin(1 / a);
    }
    // Decaying oscillation around 0 for u >= 0.
    float Wave(float u) const { return a * std::exp2(-10 * u) * std::sin((u - s) * 2 * kPi / p); }
};

float OutBounce(float t) {
    // n is d squared, so the first parabola reaches exactly 1 at t = 1 / d; each later one is
    // shifted so that it also starts at 1.
    const float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Flashes: 2n-1 half cycles start->end->start...->end, each shaped by `shape`.
float FlashCurve(float t, float flashes, Ease shape) {
    int n = std::isnan(flashes) ? 2 : static_cast<int>(std::lround(flashes));
    if (n < 1) n = 1;
    // An odd count makes the last segment a rising one, which ends at 1. With n = 2 there are 3
    // segments: t = 0.4 gives x = 1.2, segment 1, f = 0.2, and an unshaped result of 0.8.
    const int halves = 2 * n - 1;
    float x = t * static_cast<float>(halves);
    int seg = static_cast<int>(std::floor(x));
    // For t just under 1, x may round up to halves; this keeps it at the end of the last segment.
    if (seg >= halves) seg = halves - 1;
    float f = x - static_cast<float>(seg);
    switch (shape) {
        case Ease::InFlash: f = InPow(f, 2); break;
        case Ease::OutFlash: f = OutPow(f, 2); break;
        case Ease::InOutFlash: f = InOutPow(f, 2); break;
        default: break;
    }
    return seg % 2 == 0 ? f : 1 - f;
}

}  // namespace

float Evaluate(Ease ease, float t, float param, float period) {
    if (!(t > 0)) return 0;  // also NaN
    // Also hides the small remainder that the elastic decay still has at t = 1.
    if (t >= 1) return 1;
    const float back = std::isnan(param) ? 1.70158f : param;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine: return std::sin(t * kPi / 2);
        case Ease::InOutSine: return (1 - std::cos(kPi * t)) / 2;
        case Ease::InQuad: return InPow(t, 2);
        case Ease::OutQuad: return OutPow(t, 2);
        case Ease::InOutQuad: return InOutPow(t, 2);
        case Ease::InCubic: return InPow(t, 3);
        case Ease::OutCubic: return OutPow(t, 3);
        case Ease::InOutCubic: return InOutPow(t, 3);
        case Ease::InQuart: return InPow(t, 4);
        case Ease::OutQuart: return OutPow(t, 4);
        case Ease::InOutQuart: return InOutPow(t, 4);
        case Ease::InBack: return InBack(t, back);
        case Ease::OutBack: return OutBack(t, back);
        case Ease::InOutBack: return InOutBack(t, back);
        case Ease::InElastic: {
            Elastic e(param, std::isnan(period) ? 0.3f : period);
            return -e.Wave(1 - t);  // OutElastic mirrored in time and value
        }
        case Ease::OutElastic: {
            Elastic e(param, std::isnan(period) ? 0.3f : period);
            return e.Wave(t) + 1;
        }
        case Ease::InOutElastic: {
            Elastic e(param, std::isnan(period) ? 0.45f : period);
            // Wave(0) = -1 makes both branches give 0.5 at the midpoint.
            if (t < 0.5f) return -e.Wave(1 - 2 * t) / 2;
            return e.Wave(2 * t - 1) / 2 + 1;
        }
        case Ease::InBounce: return 1 - OutBounce(1 - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
        case Ease::Flash:
        case Ease::InFlash:
        case Ease::OutFlash:
        case Ease::InOutFlash: return FlashCurve(t, param, ease);
    }
    // Reached only by a value outside the enum, which is treated as linear.
    return t;
}

const char* EaseName(Ease ease) {
    // Indexed by enum value, so the order must match the declaration of Ease.
    static const char* const names[] = {
        "Linear",     "InSine",     "OutSine",      "InOutSine", "InQuad",     "OutQuad",     "InOutQuad",
        "InCubic",    "OutCubic",   "InOutCubic",   "InQuart",   "OutQuart",   "InOutQuart",  "InBack",
        "OutBack",    "InOutBack",  "InElastic",    "OutElastic", "InOutElastic", "InBounce", "OutBounce",
        "InOutBounce", "Flash",     "InFlash",      "OutFlash",  "InOutFlash",
    };
    // A negative value becomes a large unsigned one, so the single upper bound check covers both
    // ends.
    auto i = static_cast<unsigned>(ease);
    return i < sizeof(names) / sizeof(names[0]) ? names[i] : "?";
}

}  // namespace engine
