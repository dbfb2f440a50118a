#include "game/scales/Drag.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"

void Drag::Awake() { _rigidbody = gameObject().GetComponent<engine::Rigidbody2D>(); }

bool Drag::FingerWorldPoint(engine::Vec2& out) const {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return false;
    out = cam->ScreenToWorldPoint(engine::Input::mousePosition());
    return true;
}

void Drag::OnMouseDown() {
    if (engine::Time::timeScale() == 0) return;
    engine::Vec2 finger;
    if (!FingerWorldPoint(finger)) return;
    _isDragged = true;
    if (_rigidbody) {
        _rigidbody->gravityScale(0);
        _rigidbody->velocity({0, 0});  // held still, not drifting with what it had
    }
    _pivotOffset = transform().position().xy() - finger;
    DragStarted.Invoke();
}

void Drag::OnMouseDrag() {
    if (engine::Time::timeScale() == 0 || !_isDragged) return;
    engine::Vec2 finger;
    if (!FingerWorldPoint(finger)) return;
    const engine::Vec2 p = finger + _pivotOffset;
    transform().position({p.x, p.y, transform().position().z});
    if (_rigidbody) _rigidbody->velocity({0, 0});
    Dragged.Invoke();
}

void Drag::OnMouseUp() {
    _isDragged = false;
    if (_rigidbody) _rigidbody->gravityScale(1);
    DragEnded.Invoke();
}

void Drag::Bind(engine::ClassBinder<Drag>&) {}
ENGINE_REGISTER_COMPONENT(Drag);
