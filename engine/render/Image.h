/*
 * Holds an image in one byte buffer, zero-filled at construction.
 */
#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/Color.h"

namespace engine {

// Straight (non-premultiplied) RGBA8, row-major, top row first.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    Image() = default;
    Image(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h * 4, 0) {}
    // x and y must lie inside the image; at(2, 1) in a 10-wide image starts at byte (10 + 2) * 4 =
    // 48.
    uint8_t* at(int x, int y) { return &pixels[(static_cast<std::size_t>(y) * width + x) * 4]; }
    const uint8_t* at(int x, int y) const { return &pixels[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

}  // namespace engine
