/*
 * Decides which interface objects clip their children and computes the clip area in whole screen
 * pixels.
 */
#include "engine/ui/ClipRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/input/CanvasMapping.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

void ClipRect::Bind(ClassBinder<ClipRect>&) {}
ENGINE_REGISTER_COMPONENT(ClipRect);

// Boxes that do not overlap give an inverted result: x ranges 0 to 10 and 20 to 30 yield x0 20 and
// x1 10.
PixelBox PixelBox::Intersect(const PixelBox& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

bool ClipsSubtree(const GameObject& o) {
    const RectTransform* rt = o.rectTransform();
    if (!rt) return false;
    for (auto& c : o.components()) {
        if (!c->enabled() || c->state().destroyed) continue;
        if (ComponentCast<ClipRect>::Of(c.get())) return true;
        // A scroll rect without a viewport clips at its own object.
        if (auto* s = ComponentCast<ScrollRect>::Of(c.get()); s && (!s->viewport || s->viewport == rt)) return true;
    }
    // The viewport may also be this object while the scroll rect sits on its direct parent; higher
    // ancestors are not searched.
    if (GameObject* p = o.parent())
        for (auto& c : p->components())
            if (auto* s = ComponentCast<ScrollRect>::Of(c.get()); s && c->enabled() && !c->state().destroyed && s->viewport == rt) return true;
    return false;
}

PixelBox ClipBoxOf(const RectTransform& element, int w, int h) {
    Vec2 c[4];
    element.CanvasCorners(c);
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    // Taking the extremes of all four corners gives an upright box even for a rotated element.
    for (auto& v : c) {
        Vec2 s = CanvasMapping::CanvasToScreen(v, w, h);
        x0 = std::min(x0, s.x), x1 = std::max(x1, s.x);
        y0 = std::min(y0, s.y), y1 = std::max(y1, s.y);
    }
    auto px = [](float v) { return static_cast<int>(std::lround(std::clamp(v, -1e8f, 1e8f))); };
    return {px(x0), px(y0), px(x1), px(y1)};
}

}  // namespace engine
