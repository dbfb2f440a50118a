#pragma once
#include <array>

#include "engine/core/Math.h"

namespace engine {

class Collider2D;
class GameObject;
class Rigidbody2D;

// What OnCollisionEnter2D receives, seen from the receiving object: `collider` is the other
// (incoming) collider, `otherCollider` the receiver's own one.
struct Collision2D {
    struct Contact {
        Vec2 point;          // world space
        Vec2 normal;         // unit, from the incoming collider toward the receiver
        float separation = 0;  // negative when the shapes overlap
    };

    Collider2D* collider = nullptr;
    Collider2D* otherCollider = nullptr;
    Rigidbody2D* rigidbody = nullptr;       // of `collider`; null for a static collider
    Rigidbody2D* otherRigidbody = nullptr;  // of `otherCollider`
    // Velocity of the incoming body relative to the receiver's at the first contact point,
    // taken when the contact began (before the solver separated them).
    Vec2 relativeVelocity;
    std::array<Contact, 2> contacts{};
    int contactCount = 0;

    GameObject* gameObject() const;  // the incoming collider's object
};

}  // namespace engine
