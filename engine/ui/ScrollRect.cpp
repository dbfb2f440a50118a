/*
 * Moves the content by writing its anchoredPosition, from the pointer during a drag and from
 * LateUpdate otherwise. While dragging, LateUpdate only measures the velocity; after the release
 * it uses that velocity to coast, spring back or stop at an edge. Offset supplies the correction
 * back into bounds for both paths. Rectangles are compared in world units, while positions and
 * velocities are in the units of the content's parent, with ContentScale converting between them.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// Axis 0 is x and any other value is y. This overload returns a reference so that the per-axis
// loops can assign through it.
float& At(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }

// A pull past the edge shows less than the pointer moved, never more than the view's size.
float Rubber(float over, float viewSize) {
    if (viewSize <= 0) return 0;
    // Approaches viewSize but never reaches it. With a view of 100, a pull of 100 shows 100 * (1 -
    // 1 / 1.55), about 35.5.
    float shown = (1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1)) * viewSize;
    return over < 0 ? -shown : shown;
}

// A critically damped spring towards target over about smoothTime seconds.
float SpringTo(float current, float target, float& speed, float smoothTime, float dt) {
    // An elasticity of 0 would otherwise divide by zero below.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    // A polynomial approximation of exp(-x), which stays stable for long frames.
    float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // True when the result lies beyond the target in the direction of travel: going from 0 to 10,
    // a result of 10.4 is cut back to 10 and the speed cleared.
    if ((target - current > 0) == (out > target)) {  // overshot
        out = target;
        speed = 0;
    }
    return out;
}

}  // namespace

const RectTransform* ScrollRect::viewRect() const { return viewport ? viewport : gameObject().rectTransform(); }

Vec2 ScrollRect::ContentScale() const {
    const RectTransform* p = content && content->parent() ? content->parent()->gameObject().rectTransform() : nullptr;
    if (!p) return {1, 1};
    Rect r = p->WorldRect();
    Vec2 s = p->size();
    return {s.x != 0 && r.w != 0 ? r.w / s.x : 1, s.y != 0 && r.h != 0 ? r.h / s.y : 1};
}

Vec2 ScrollRect::Offset(Vec2 delta) const {
    Vec2 out{0, 0};
    const RectTransform* view = viewRect();
    // Unrestricted movement has no bounds, so callers get a zero correction.
    if (!content || !view || movementType == MovementType::Unrestricted) return out;
    Rect v = view->WorldRect(), c = content->WorldRect();
    Vec2 k = ContentScale();
    for (int axis = 0; axis < 2; ++axis) {
        if (axis == 0 ? !horizontal : !vertical) continue;
        float vMin = axis == 0 ? v.x : v.y, vSize = axis == 0 ? v.w : v.h;
        float lo = (axis == 0 ? c.x : c.y) + At(delta, axis) * At(k, axis);
        float hi = lo + (axis == 0 ? c.w : c.h);
        // Content smaller than the view is held like a view-sized block placed by its pivot.
        float excess = vSize - (hi - lo);
        // Widens small content to the view's size. In a view of 100, content 40 high with pivot y
        // 1 has an excess of 60, all added below it, so its top edge is held at the view's top.
        if (excess > 0) {
            lo -= excess * At(content->pivot, axis);
            hi += excess * (1 - At(content->pivot, axis));
        }
        float off = 0;
        // Content starting at 5 in a view starting at 0 leaves a gap and gives -5. The tolerance
        // keeps rounding errors from moving content that already rests at the edge.
        if (lo > vMin + 0.001f) off = vMin - lo;
        else if (hi < vMin + vSize - 0.001f) off = vMin + vSize - hi;
        At(out, axis) = off / At(k, axis);
    }
    return out;
}

// A switched-off axis keeps its current coordinate. Callers must have checked content for null.
void ScrollRect::SetContentPosition(Vec2 p) {
    if (!horizontal) p.x = content->anchoredPosition.x;
    if (!vertical) p.y = content->anchoredPosition.y;
    content->anchoredPosition = p;
}

void ScrollRect::OnInitializePotentialDrag(const PointerEventData&) { _velocity = {0, 0}; }

void ScrollRect::OnBeginDrag(const PointerEventData&) {
    if (!content) return;
    _dragging = true;
    _contentStart = content->anchoredPosition;
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    if (!_dragging || !content) return;
    Vec2 k = ContentScale();
    // Follows the pointer from where it pressed.
    Vec2 moved = e.canvasPosition - e.canvasPressPosition;
    // Computed from the position at the start of the drag, not from the last frame, so corrections
    // at the edges don't accumulate.
    Vec2 target = _contentStart + Vec2{moved.x / k.x, moved.y / k.y};
    // Offset expects a move relative to the current position, hence the subtraction.
    Vec2 off = Offset(target - content->anchoredPosition);
    // First puts the content exactly at the edge; Elastic then gives part of the pull back. With
    // an offset of -100 and a view of 100, subtracting Rubber's -35.5 leaves the content 35.5 past
    // the edge.
    target += off;
    if (movementType == MovementType::Elastic) {
        const RectTransform* view = viewRect();
        Rect v = view->WorldRect();
        Vec2 viewSize{v.w / k.x, v.h / k.y};
        for (int axis = 0; axis < 2; ++axis)
            if (At(off, axis) != 0) At(target, axis) -= Rubber(At(off, axis), At(viewSize, axis));
    }
    SetContentPosition(target);
}

void ScrollRect::OnEndDrag(const PointerEventData&) { _dragging = false; }

void ScrollRect::LateUpdate() {
    if (!content) return;
    const float dt = Time::unscaledDeltaTime();
    // The velocity measurement below divides by dt.
    if (dt <= 0) return;
    Vec2 pos = content->anchoredPosition;
    if (!_dragging) {
        Vec2 off = Offset({0, 0});
        // Content at rest within its bounds is not written, so other code can position it freely.
        if (off.x != 0 || off.y != 0 || _velocity.x != 0 || _velocity.y != 0) {
            for (int axis = 0; axis < 2; ++axis) {
                float& v = At(_velocity, axis);
                if (movementType == MovementType::Elastic && At(off, axis) != 0) {
                    float p = At(pos, axis);
                    // The spring shares the velocity with inertia, so a fling that crosses the
                    // edge carries on smoothly before it turns back.
                    At(pos, axis) = SpringTo(p, p + At(off, axis), v, elasticity, dt);
                    if (std::fabs(v) < 1) v = 0;
                } else if (inertia) {
                    // Raising the rate to dt makes the decay independent of the frame rate: at
                    // 0.135, a speed of 1000 falls to 135 after one second.
                    v *= std::pow(decelerationRate, dt);
                    if (std::fabs(v) < 1) v = 0;
                    At(pos, axis) += v * dt;
                } else {
                    v = 0;
                }
            }
            if (movementType == MovementType::Clamped) {
                // pos has not been written yet, so the pending move is passed as the delta. An
                // axis that hit the edge loses its velocity.
                Vec2 clamp = Offset(pos - content->anchoredPosition);
                pos += clamp;
                if (clamp.x != 0) _velocity.x = 0;
                if (clamp.y != 0) _velocity.y = 0;
            }
            SetContentPosition(pos);
        }
    } else if (inertia && _hasPrev) {
        Vec2 now = content->anchoredPosition;
        Vec2 measured = (now - _prevPosition) / dt;
        // Smooths the measured velocity over several frames: a 0.02 s frame contributes 20%, and
        // one of 0.1 s or longer replaces the old value.
        float t = std::min(1.0f, dt * 10);
        _velocity = {Lerp(_velocity.x, measured.x, t), Lerp(_velocity.y, measured.y, t)};
    }
    if (!horizontal) _velocity.x = 0;
    if (!vertical) _velocity.y = 0;
    // Recorded outside drags too, so the first frame of a drag has a position to measure from.
    _prevPosition = content->anchoredPosition;
    _hasPrev = true;
}

void ScrollRect::OnDisable() {
    _dragging = false;
    _velocity = {0, 0};
    // After re-enabling, the old position is stale and must not be turned into a velocity.
    _hasPrev = false;
}

float ScrollRect::Normalized(int axis) const {
    const RectTransform* view = viewRect();
    if (!content || !view) return 0;
    Rect v = view->WorldRect(), c = content->WorldRect();
    float vMin = axis == 0 ? v.x : v.y, vSize = axis == 0 ? v.w : v.h;
    float cMin = axis == 0 ? c.x : c.y, cSize = axis == 0 ? c.w : c.h;
    // Content that fits has nothing to scroll, and the division below would be by zero or a
    // negative number.
    if (cSize <= vSize) return vMin > cMin ? 1.0f : 0.0f;
    // With content of 300 starting at -50 and a view of 100 starting at 0, this gives 50 / 200 =
    // 0.25.
    return (vMin - cMin) / (cSize - vSize);
}

// The inverse of Normalized: 0.25 with 200 hidden puts the content's start 50 before the view's.
// It bypasses SetContentPosition, so it also moves an axis that is switched off for dragging.
void ScrollRect::SetNormalized(int axis, float value) {
    const RectTransform* view = viewRect();
    if (!content || !view) return;
    Rect v = view->WorldRect(), c = content->WorldRect();
    float vMin = axis == 0 ? v.x : v.y, vSize = axis == 0 ? v.w : v.h;
    float cMin = axis == 0 ? c.x : c.y, cSize = axis == 0 ? c.w : c.h;
    float hidden = cSize - vSize;
    if (hidden <= 0) return;
    float wantedMin = vMin - value * hidden;
    At(content->anchoredPosition, axis) += (wantedMin - cMin) / At(ContentScale(), axis);
}

// The casts below pick the setters, since each name is shared with a getter.
void ScrollRect::Bind(ClassBinder<ScrollRect>& b) {
    DefineEnum<MovementType>({{"Unrestricted", MovementType::Unrestricted},
                              {"Elastic", MovementType::Elastic},
                              {"Clamped", MovementType::Clamped}});
    b.field("content", &ScrollRect::content)
        .field("viewport", &ScrollRect::viewport)
        .field("horizontal", &ScrollRect::horizontal)
        .field("vertical", &ScrollRect::vertical)
        .field("movementType", &ScrollRect::movementType)
        .field("elasticity", &ScrollRect::elasticity)
        .field("inertia", &ScrollRect::inertia)
        .field("decelerationRate", &ScrollRect::decelerationRate)
        .method("StopMovement", &ScrollRect::StopMovement)
        .method("SetHorizontalNormalizedPosition", static_cast<void (ScrollRect::*)(float)>(&ScrollRect::horizontalNormalizedPosition))
        .method("SetVerticalNormalizedPosition", static_cast<void (ScrollRect::*)(float)>(&ScrollRect::verticalNormalizedPosition));
}
ENGINE_REGISTER_COMPONENT(ScrollRect);

}  // namespace engine
