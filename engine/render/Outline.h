// Collider outlines traced from an image's opaque pixels. Contract in docs/art.md.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/Bitmap.h"

namespace engine {

struct Vec2f {
    float x, y;
};

// Outer boundaries of the opaque regions (alpha >= alphaThreshold), simplified with
// Douglas-Peucker at `tolerance` pixels. Holes are ignored, regions lying inside another
// region's outline are dropped, regions under 4 px^2 are skipped. Each polygon is simple and
// counter-clockwise as seen on screen (counter-clockwise once y is flipped to point up), in
// pixel coordinates with y down.
std::vector<std::vector<Vec2f>> TraceOutlines(const Bitmap& image, uint8_t alphaThreshold = 128,
                                              float tolerance = 1.5f);

// The outlines above cut into convex pieces of 3..maxVertices vertices (maxVertices below 3
// counts as 3), same orientation and coordinates. Pieces of one region never overlap; each
// has an area of at least 0.5 px^2 and consecutive vertices at least 0.5 px apart.
std::vector<std::vector<Vec2f>> TraceConvexPieces(const Bitmap& image, uint8_t alphaThreshold = 128,
                                                  float tolerance = 1.5f, int maxVertices = 8);

}  // namespace engine
