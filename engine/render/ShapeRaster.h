// The drawing half of sprite recipes: shapes and labels rasterised into a bitmap, with the
// recipe's values already read and checked (engine/render/ShapeRecipe.cpp reads them).
#pragma once

#include <string>
#include <vector>

#include "engine/render/Bitmap.h"

namespace engine::recipe {

struct P2 {
    double x, y;
};

struct Paint {
    bool hasFill = true;
    Color fill;
    bool hasOutline = false;
    Color outline;
    double outlineWidth = 1;
};

// Every shape is composited over what is already drawn: its fill and, with an outline, a ring of
// outlineWidth just inside its edge. Coordinates are pixels from the top-left, y down.
void RasterRect(Bitmap& img, double x, double y, double w, double h, double radius, const Paint& paint);
void RasterCircle(Bitmap& img, double cx, double cy, double r, const Paint& paint);
void RasterEllipse(Bitmap& img, double cx, double cy, double rx, double ry, const Paint& paint);
// Even-odd filling; at least three points.
void RasterPolygon(Bitmap& img, std::vector<P2> pts, const Paint& paint);
// A star of `count` tips on radius `outer`, the notches between them on `inner`; the first tip
// points up, and a positive rotation (degrees) turns it clockwise on screen.
void RasterStar(Bitmap& img, double cx, double cy, int count, double outer, double inner, double rotation,
                const Paint& paint);
// A butt-capped line needs two distinct end points.
void RasterLine(Bitmap& img, double x1, double y1, double x2, double y2, double width, bool roundCaps,
                const Paint& paint);

// A non-empty text in DejaVu Sans; (x, y) is its centre when `centred`, else its top-left. The
// outline is a stroke around the glyphs. False with `error` when the fonts or SDL_ttf fail.
bool RasterLabel(Bitmap& img, const std::string& text, double x, double y, bool centred, int fontSize, bool bold,
                 const Paint& paint, std::string& error);

}  // namespace engine::recipe
