/*
 * Drags an object with the pointer. A press records the gap between object and pointer, each drag
 * step adds that gap back to the pointer's world position, and release restores the idle angle and
 * the local position saved in Awake. IsDragged links the handlers, so a drag whose press was
 * ignored at time scale 0 moves nothing.
 */
#include "game/minigames/evidence/LensDragging.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"

void LensDragging::Awake() {
    _transform = &transform();
    _startPosition = _transform->localPosition();
    _rigidbody = gameObject().GetComponent<engine::Rigidbody2D>();
}

// The lens keeps its own depth: an orthographic camera maps the pointer onto that plane.
float LensDragging::GetZCoordinate() const { return _transform ? _transform->position().z : 0; }

engine::Vec3 LensDragging::GetCursorWorldPoint() const {
    engine::Camera* cam = engine::Camera::main();
    const engine::Vec2 p = cam ? cam->ScreenToWorldPoint(engine::Input::mousePosition()) : engine::Input::mousePosition();
    return {p.x, p.y, GetZCoordinate()};
}

void LensDragging::OnMouseDown() {
    if (engine::Time::timeScale() == 0) return;
    IsDragged = true;
    if (_rigidbody) _rigidbody->gravityScale(0);
    const engine::Vec3 at = _transform->position();
    const engine::Vec3 cursor = GetCursorWorldPoint();
    // Keeps the grip point: an object at x 5 pressed at x 4.5 gets an offset of 0.5, so a pointer
    // at 7 puts it at 7.5 instead of snapping its origin to the pointer.
    _pivotOffset = {at.x - cursor.x, at.y - cursor.y, 0};
    _transform->localRotation(_takeAngle);
}

void LensDragging::OnMouseDrag() {
    if (engine::Time::timeScale() == 0 || !IsDragged) return;
    const engine::Vec3 cursor = GetCursorWorldPoint();
    _transform->position({cursor.x + _pivotOffset.x, cursor.y + _pivotOffset.y, _transform->position().z});
}

void LensDragging::OnMouseUp() {
    IsDragged = false;
    if (_rigidbody) _rigidbody->gravityScale(1);
    _transform->localRotation(_idleAngle);
    // The start was saved in local space, so the lens returns to the same place within its parent
    // even if the parent has moved.
    _transform->localPosition(_startPosition);
}

void LensDragging::Bind(engine::ClassBinder<LensDragging>& b) {
    b.field("_idleAngle", &LensDragging::_idleAngle).field("_takeAngle", &LensDragging::_takeAngle);
}
ENGINE_REGISTER_COMPONENT(LensDragging);
