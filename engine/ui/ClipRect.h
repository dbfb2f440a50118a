#pragma once
#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class GameObject;
class RectTransform;

// Clips the drawing and the pointer hits of its object and everything under it to the object's
// rectangle (the rectangle's screen bounding box when it is rotated). Clips inside clips
// intersect. A ScrollRect's viewport clips its content the same way without one.
class ClipRect : public Component {
public:
    static void Bind(ClassBinder<ClipRect>& b);
};

// A rectangle of whole screen pixels [x0, x1) x [y0, y1) (y down).
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    bool Contains(Vec2 p) const { return p.x >= x0 && p.x < x1 && p.y >= y0 && p.y < y1; }
    PixelBox Intersect(const PixelBox& o) const;
};

// Whether the object clips its subtree: an enabled ClipRect on it, or it is the viewport of an
// enabled ScrollRect (its own rectangle when the scroll view names none).
bool ClipsSubtree(const GameObject& o);
// The pixels an element clips to on a screen of w x h: its screen bounding box, edges rounded to
// the nearest pixel boundary.
PixelBox ClipBoxOf(const RectTransform& element, int w, int h);

}  // namespace engine
