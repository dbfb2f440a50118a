/*
 * Lets the player drag an object with the pointer and brings it home when it leaves the view.
 * OnMouseDown records the home, the grip offset and the target; OnMouseDrag either moves the
 * object directly or updates the target, which Steer chases in FixedUpdate. OnMouseUp restores
 * gravity and limits the throw. The _isDragged flag links these steps and blocks the return home
 * while the object is held.
 */
#include "game/scales/Drag.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/core/Screen.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "game/scales/Pot.h"

void Drag::Awake() { _rigidbody = gameObject().GetComponent<engine::Rigidbody2D>(); }

bool Drag::FingerWorldPoint(engine::Vec2& out) const {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return false;
    out = cam->ScreenToWorldPoint(engine::Input::mousePosition());
    return true;
}

void Drag::OnMouseDown() {
    // A press while time is stopped starts no drag, and OnMouseDrag then ignores the movement that
    // follows.
    if (engine::Time::timeScale() == 0) return;
    engine::Vec2 finger;
    if (!FingerWorldPoint(finger)) return;
    _isDragged = true;
    // An object picked up from a pan keeps its earlier home, so if it is dropped out of view it
    // returns to its place off the scales.
    if (!OnAPan()) {
        _home = transform().position();
        _hasHome = true;
    }
    if (_rigidbody) {
        _rigidbody->gravityScale(0);
        _rigidbody->velocity({0, 0});  // held still, not drifting with what it had
    }
    // Keeps the grabbed point under the finger; without the offset the object's centre would jump
    // there.
    _pivotOffset = transform().position().xy() - finger;
    // The target starts at the object's own place, so Steer holds it still until the first
    // OnMouseDrag.
    _target = transform().position().xy();
    DragStarted.Invoke();
}

void Drag::OnMouseDrag() {
    if (engine::Time::timeScale() == 0 || !_isDragged) return;
    engine::Vec2 finger;
    if (!FingerWorldPoint(finger)) return;
    const engine::Vec2 p = finger + _pivotOffset;
    if (_followByVelocity && _rigidbody) {
        _target = p;  // the next physics steps steer the body there
    } else {
        transform().position({p.x, p.y, transform().position().z});
        if (_rigidbody) _rigidbody->velocity({0, 0});
    }
    Dragged.Invoke();
}

void Drag::OnMouseUp() {
    const bool wasDragged = _isDragged;
    // Cleared before DragEnded fires, so a listener may call ReturnHome, which does nothing during
    // a drag.
    _isDragged = false;
    if (_rigidbody) {
        _rigidbody->gravityScale(1);
        if (_followByVelocity && wasDragged) {
            engine::Vec2 v = _rigidbody->velocity();
            const float speed = std::sqrt(v.x * v.x + v.y * v.y);
            // Shortens the throw but keeps its direction: with a limit of 5, a velocity of (6, 8)
            // has speed 10 and becomes (3, 4).
            if (speed > _releaseSpeed && speed > 0) v = v * (_releaseSpeed / speed);
            _rigidbody->velocity(v);
        }
    }
    DragEnded.Invoke();
}

// The velocity that reaches the finger's point in one step, capped; the body keeps its turn.
void Drag::Steer() {
    const float dt = engine::Time::fixedDeltaTime();
    if (dt <= 0) return;
    // Distance over step time: 0.1 units with a step of 0.02 s needs 5 units per second. Beyond
    // _maxFollowSpeed the vector is scaled down, so the body takes several steps to catch up.
    engine::Vec2 v = (_target - _rigidbody->position()) * (1.0f / dt);
    const float speed = std::sqrt(v.x * v.x + v.y * v.y);
    if (speed > _maxFollowSpeed) v = v * (_maxFollowSpeed / speed);
    _rigidbody->velocity(v);
    _rigidbody->angularVelocity(0);
    _rigidbody->WakeUp();
}

bool Drag::OnAPan() const {
    engine::Transform* parent = transform().parent();
    Pot* pot = parent ? parent->gameObject().GetComponent<Pot>() : nullptr;
    // Being a child of the pot is not enough; the pot must also count the object among those it
    // holds.
    return pot && pot->Holds(&gameObject());
}

// Below the bottom edge of the view, or beyond its sides, by more than a unit.
bool Drag::OutOfSight() const {
    engine::Camera* cam = engine::Camera::main();
    if (!cam || engine::Screen::height() <= 0) return false;
    const int width = engine::Screen::width(), height = engine::Screen::height();
    const SightCheck& last = _inSight;
    // An "in sight" answer is reused while the camera, its size, the screen and both transforms
    // are unchanged, which spares a resting object the sums at each physics step.
    if (last.camera == cam && last.size == cam->orthographicSize && last.width == width && last.height == height &&
        transform().changedAt() <= last.at && cam->transform().changedAt() <= last.at)
        return false;
    const engine::Vec3 c = cam->transform().position();
    const engine::Vec3 p = transform().position();
    const float halfHeight = cam->orthographicSize;
    const float halfWidth = halfHeight * static_cast<float>(width) / static_cast<float>(height);
    // With size 5 on a 1920 by 1080 screen the half width is about 8.89, so the object is out more
    // than 6 units below the camera's centre or 9.89 to either side. Above the top edge does not
    // count.
    const bool out = p.y < c.y - halfHeight - 1 || std::fabs(p.x - c.x) > halfWidth + 1;
    // Only "in sight" is remembered; an "out" answer clears the record, so the next call computes
    // again.
    _inSight = out ? SightCheck{} : SightCheck{cam, engine::Transform::Now(), halfHeight, width, height};
    return out;
}

void Drag::GoHome() {
    transform().position(_home);
    // Speed and spin are cleared, or the body would carry its fall on from the home position.
    if (_rigidbody) {
        _rigidbody->velocity({0, 0});
        _rigidbody->angularVelocity(0);
    }
}

void Drag::ReturnHome() {
    if (_hasHome && !_isDragged) GoHome();
}

void Drag::FixedUpdate() {
    if (_isDragged && _followByVelocity && _rigidbody && engine::Time::timeScale() != 0) Steer();
    // Objects never picked up off a pan have no home and are left where they go.
    if (_hasHome && !_isDragged && OutOfSight()) GoHome();
}

void Drag::Bind(engine::ClassBinder<Drag>& b) {
    b.field("_followByVelocity", &Drag::_followByVelocity);
    b.field("_maxFollowSpeed", &Drag::_maxFollowSpeed);
    b.field("_releaseSpeed", &Drag::_releaseSpeed);
}
ENGINE_REGISTER_COMPONENT(Drag);
