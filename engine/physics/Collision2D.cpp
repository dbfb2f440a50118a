/*
 * Finds the object of the incoming collider, or null without one.
 */
#include "engine/physics/Collision2D.h"

#include "engine/physics/Collider2D.h"

namespace engine {

GameObject* Collision2D::gameObject() const { return collider ? &collider->gameObject() : nullptr; }

}  // namespace engine
