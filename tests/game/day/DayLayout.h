#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/input/CanvasMapping.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/core/Transform.h"

// The day's geometry in world units, shared by the layout tests.
namespace daylayout {

// World rectangle, x0 < x1 and y0 < y1.
struct Box {
    float x0, y0, x1, y1;
    bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

inline std::ostream& operator<<(std::ostream& os, const Box& b) {
    return os << "[" << b.x0 << ", " << b.y0 << " .. " << b.x1 << ", " << b.y1 << "]";
}

// What a pan can carry reaches this far above its centre (a heap of sweets, stacked weights).
inline constexpr float kPanLoad = 1.3f;

// The picture's rectangle of a sprite renderer (shown or not).
inline Box SpriteBox(const engine::SpriteRenderer& r) {
    if (!r.sprite) return {0, 0, 0, 0};
    const engine::Vec3 p = r.transform().position(), k = r.transform().lossyScale();
    const float w = r.sprite->width() / r.sprite->pixelsPerUnit * std::fabs(k.x);
    const float h = r.sprite->height() / r.sprite->pixelsPerUnit * std::fabs(k.y);
    const float x0 = p.x - r.sprite->pivot.x * w, y0 = p.y - r.sprite->pivot.y * h;
    return {x0, y0, x0 + w, y0 + h};
}

// An interface element's rectangle in world units at the current window shape.
inline Box ElementBox(const engine::GameObject& o) {
    if (!o.rectTransform()) return {0, 0, 0, 0};
    const engine::Rect c = o.rectTransform()->WorldRect();
    const engine::Vec2 a = engine::CanvasMapping::ScreenToWorld(engine::CanvasMapping::CanvasToScreen({c.x, c.y}));
    const engine::Vec2 b = engine::CanvasMapping::ScreenToWorld(engine::CanvasMapping::CanvasToScreen({c.x + c.w, c.y + c.h}));
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// The scales model's pictures (body, dial, goods plate, pans), each pan with the band above it
// that its load can fill.
inline std::vector<std::pair<std::string, Box>> ScalesBoxes(const engine::GameObject& model) {
    std::vector<std::pair<std::string, Box>> out;
    for (engine::SpriteRenderer* r : model.GetComponentsInChildren<engine::SpriteRenderer>()) {
        if (!r->sprite) continue;
        Box b = SpriteBox(*r);
        const std::string& name = r->gameObject().name;
        if (name == "Left" || name == "Right") b.y1 = std::max(b.y1, (b.y0 + b.y1) / 2 + kPanLoad);
        out.push_back({r->gameObject().path(), b});
    }
    return out;
}

}  // namespace daylayout
