#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Twice the signed area (positive when counter-clockwise with y up).
float SignedArea2(const std::vector<Vec2>& polygon);

// The convex hull, counter-clockwise, without collinear points.
std::vector<Vec2> ConvexHull(std::vector<Vec2> points);

// Cuts a simple polygon (either winding) into convex counter-clockwise pieces of 3..maxVertices
// vertices by ear clipping and merging the triangles back while they stay convex. Repeated and
// collinear points are dropped first. A polygon that is not simple (no ear can be cut) falls
// back to its convex hull. Fewer than 3 distinct points or no area: no pieces.
std::vector<std::vector<Vec2>> SplitConvex(const std::vector<Vec2>& polygon, int maxVertices = 8);

}  // namespace engine
