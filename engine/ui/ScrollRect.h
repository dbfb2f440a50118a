#pragma once
#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class RectTransform;

enum class MovementType { Unrestricted, Elastic, Clamped };

// A view over content larger than it. Dragging moves the content with the pointer; after the
// release the content keeps its velocity, decaying by decelerationRate per second (inertia),
// and is kept inside the content bounds: Clamped stops at the edge, Elastic lets a drag pull
// past it with resistance and springs back over about elasticity seconds. Content positions and
// velocities are in the units of the content's parent (canvas units when it is unscaled).
// Runs in LateUpdate on unscaled time. The viewport clips the content: outside it nothing is
// drawn and nothing takes pointer input (see ClipRect).
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    RectTransform* content = nullptr;
    RectTransform* viewport = nullptr;  // nullptr: this object's rectangle
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;

    Vec2 velocity() const { return _velocity; }
    void velocity(Vec2 v) { _velocity = v; }
    bool isDragging() const { return _dragging; }
    void StopMovement() { _velocity = {0, 0}; }

    // 0 shows the left (bottom) edge of the content, 1 the right (top) edge.
    float horizontalNormalizedPosition() const { return Normalized(0); }
    void horizontalNormalizedPosition(float v) { SetNormalized(0, v); }
    float verticalNormalizedPosition() const { return Normalized(1); }
    void verticalNormalizedPosition(float v) { SetNormalized(1, v); }
    Vec2 normalizedPosition() const { return {Normalized(0), Normalized(1)}; }
    void normalizedPosition(Vec2 v) {
        SetNormalized(0, v.x);
        SetNormalized(1, v.y);
    }

    void OnInitializePotentialDrag(const PointerEventData& e) override;
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;

    static void Bind(ClassBinder<ScrollRect>& b);

protected:
    void LateUpdate() override;
    void OnDisable() override;

private:
    const RectTransform* viewRect() const;
    // Canvas units per unit of the content's parent.
    Vec2 ContentScale() const;
    // How far (content-parent units) the content would have to move back inside the bounds
    // after moving by delta.
    Vec2 Offset(Vec2 delta) const;
    float Normalized(int axis) const;
    void SetNormalized(int axis, float value);
    void SetContentPosition(Vec2 p);

    bool _dragging = false;
    Vec2 _velocity{};
    Vec2 _contentStart{};
    Vec2 _prevPosition{};
    bool _hasPrev = false;
};

}  // namespace engine
