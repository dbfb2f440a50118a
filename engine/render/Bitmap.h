// CPU-side RGBA8 image: straight alpha, row-major, top row first.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/Color.h"

namespace engine {

struct Bitmap {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4 bytes, R G B A

    Bitmap() = default;
    Bitmap(int w, int h);  // fully transparent; negative sizes become 0

    // No bounds check: (x, y) must lie inside the image.
    uint8_t* at(int x, int y) { return pixels.data() + (static_cast<size_t>(y) * width + x) * 4; }
    const uint8_t* at(int x, int y) const {
        return pixels.data() + (static_cast<size_t>(y) * width + x) * 4;
    }

    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }

    void Fill(Color c);
    // Composites c "over" the pixel with c.a scaled by coverage (0..1).
    // Pixels outside the image are ignored.
    void BlendPixel(int x, int y, Color c, float coverage);
};

}  // namespace engine
