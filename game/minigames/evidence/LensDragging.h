#pragma once
#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Rigidbody2D;
class Transform;
}  // namespace engine

// The magnifying lens: picked up it tilts to _takeAngle and follows the finger from where it was
// gripped; let go it tilts back to _idleAngle and returns to where it started. Nothing is picked
// up or moved while the game is paused, but letting go always puts it back.
class LensDragging : public engine::Component {
public:
    float _idleAngle = 0;
    float _takeAngle = -20;
    bool IsDragged = false;

    engine::Vec3 GetCursorWorldPoint() const;
    float GetZCoordinate() const;

    void Awake() override;
    void OnMouseDown() override;
    void OnMouseDrag() override;
    void OnMouseUp() override;
    static void Bind(engine::ClassBinder<LensDragging>& b);

    engine::Vec3 startPosition() const { return _startPosition; }

private:
    engine::Transform* _transform = nullptr;
    engine::Vec3 _startPosition{0, 0, 0};
    engine::Vec3 _pivotOffset{0, 0, 0};
    engine::Rigidbody2D* _rigidbody = nullptr;
};
