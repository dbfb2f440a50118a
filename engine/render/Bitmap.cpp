/*
 * Stores an RGBA image and fills or composites it on the CPU. Float colours are clamped and
 * rounded to bytes on the way in; BlendPixel turns the stored bytes back into fractions of 255,
 * mixes there and writes bytes again, so repeated blends also accumulate rounding.
 */
#include "engine/render/Bitmap.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

Bitmap::Bitmap(int w, int h)
    : width(std::max(w, 0)), height(std::max(h, 0)),
      pixels(static_cast<size_t>(width) * height * 4, 0) {}

void Bitmap::Fill(Color c) {
    const uint8_t px[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
    for (size_t i = 0; i + 3 < pixels.size(); i += 4) std::copy(px, px + 4, pixels.begin() + i);
}

void Bitmap::BlendPixel(int x, int y, Color c, float coverage) {
    if (!Contains(x, y)) return;
    const float srcA = std::clamp(c.a, 0.0f, 1.0f) * std::clamp(coverage, 0.0f, 1.0f);
    if (srcA <= 0.0f) return;
    uint8_t* p = at(x, y);
    if (srcA >= 1.0f) {  // opaque: the source replaces the pixel (the same bytes as the blend below)
        p[0] = ToByte(std::clamp(c.r, 0.0f, 1.0f));
        p[1] = ToByte(std::clamp(c.g, 0.0f, 1.0f));
        p[2] = ToByte(std::clamp(c.b, 0.0f, 1.0f));
        p[3] = 255;
        return;
    }
    const float dstA = p[3] / 255.0f;
    // outA is at least srcA, which is above zero here, so the division below has a nonzero
    // divisor. White at half coverage over opaque black gives srcA 0.5, keep 0.5, outA 1 and
    // colour bytes of 128.
    const float outA = srcA + dstA * (1.0f - srcA);
    const float keep = dstA * (1.0f - srcA);
    const float src[3] = {c.r, c.g, c.b};
    for (int i = 0; i < 3; ++i) {
        const float s = std::clamp(src[i], 0.0f, 1.0f);
        p[i] = ToByte((s * srcA + (p[i] / 255.0f) * keep) / outA);
    }
    p[3] = ToByte(outA);
}

}  // namespace engine
