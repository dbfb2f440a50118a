#pragma once
#include <cstdint>

#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace engine {
class Camera;
class Rigidbody2D;
}

// Makes a body draggable with the finger: pressed, it stops falling and follows the finger from
// the point where it was gripped; released, it falls again. Nothing is picked up while the game
// is paused (time scale 0), but a release always ends a drag. A released body that falls out of
// sight (over the counter front) goes back to where it was last picked up off the pans.
// With _followByVelocity the held body is steered by its velocity instead of being placed, so
// it pushes what it meets and leaves the finger with the speed it had (up to _releaseSpeed).
class Drag : public engine::Component {
public:
    bool _followByVelocity = false;
    float _maxFollowSpeed = 10;  // world units a second while held
    float _releaseSpeed = 6;     // the fastest a released body flies off

    bool IsDragged() const { return _isDragged; }

    engine::Event<> DragStarted;
    engine::Event<> Dragged;
    engine::Event<> DragEnded;

    void Awake() override;
    void OnMouseDown() override;
    void OnMouseDrag() override;
    void OnMouseUp() override;
    void FixedUpdate() override;
    // Puts the body back where it was last picked up from off the pans (nothing when never).
    void ReturnHome();

    static void Bind(engine::ClassBinder<Drag>& b);

private:
    // The finger's screen position as a world point, through the main camera.
    bool FingerWorldPoint(engine::Vec2& out) const;
    bool OnAPan() const;
    bool OutOfSight() const;
    void GoHome();

    void Steer();

    engine::Vec2 _pivotOffset{0, 0};
    engine::Vec2 _target{0, 0};  // where the finger holds the body (velocity following)
    engine::Rigidbody2D* _rigidbody = nullptr;
    bool _isDragged = false;
    // Where it lay when last picked up from somewhere other than a pan.
    engine::Vec3 _home{0, 0, 0};
    bool _hasHome = false;
    // What the last out-of-sight check that found the body in sight saw; while none of it has
    // changed the check is not repeated.
    struct SightCheck {
        const engine::Camera* camera = nullptr;
        std::uint64_t at = 0;  // engine::Transform::Now() at the check
        float size = 0;
        int width = 0, height = 0;
    };
    mutable SightCheck _inSight;
};
