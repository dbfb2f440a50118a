#include "game/scales/Drag.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "game/scales/Pot.h"

namespace {

// Speed below which a released body counts as lying still (units per second), the time it must
// lie still, and how far from its place it may come to rest off the pans (units).
constexpr float kStillSpeed = 0.05f;
constexpr float kStillSeconds = 0.4f;
constexpr float kHomeTolerance = 0.6f;

}  // namespace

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
    _watching = false;
    if (!OnAPan()) {
        _home = transform().position();
        _hasHome = true;
    }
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
    _watching = _hasHome;
    _still = 0;
    if (_rigidbody) _rigidbody->gravityScale(1);
    DragEnded.Invoke();
}

bool Drag::OnAPan() const {
    engine::Transform* parent = transform().parent();
    Pot* pot = parent ? parent->gameObject().GetComponent<Pot>() : nullptr;
    return pot && pot->Holds(&gameObject());
}

// Below the bottom edge of the view, or beyond its sides, by more than a unit.
bool Drag::OutOfSight() const {
    engine::Camera* cam = engine::Camera::main();
    if (!cam || engine::Screen::height() <= 0) return false;
    const engine::Vec3 c = cam->transform().position();
    const engine::Vec3 p = transform().position();
    const float halfHeight = cam->orthographicSize;
    const float halfWidth = halfHeight * static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
    return p.y < c.y - halfHeight - 1 || std::fabs(p.x - c.x) > halfWidth + 1;
}

void Drag::GoHome() {
    _watching = false;
    transform().position(_home);
    if (_rigidbody) {
        _rigidbody->velocity({0, 0});
        _rigidbody->angularVelocity(0);
    }
}

void Drag::ReturnHome() {
    if (_hasHome && !_isDragged) GoHome();
}

void Drag::FixedUpdate() {
    if (!_watching || _isDragged) return;
    if (OutOfSight()) {
        GoHome();
        return;
    }
    const engine::Vec2 v = _rigidbody ? _rigidbody->velocity() : engine::Vec2{0, 0};
    if (std::hypot(v.x, v.y) > kStillSpeed) {
        _still = 0;
        return;
    }
    _still += engine::Time::fixedDeltaTime();
    if (_still < kStillSeconds) return;
    _watching = false;
    const engine::Vec3 p = transform().position();
    if (!OnAPan() && std::hypot(p.x - _home.x, p.y - _home.y) > kHomeTolerance) GoHome();
}

void Drag::Bind(engine::ClassBinder<Drag>&) {}
ENGINE_REGISTER_COMPONENT(Drag);
