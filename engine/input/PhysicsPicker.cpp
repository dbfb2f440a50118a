// The world picker of the input layer: the topmost object whose 2D collider lies under the point.
#include "engine/input/Input.h"
#include "engine/input/WorldPicking.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"

namespace engine {

GameObject* PickCollider(Vec2 worldPoint) {
    std::vector<GameObject*> hits;
    for (Collider2D* c : Physics2D::OverlapPointAll(worldPoint)) hits.push_back(&c->gameObject());
    return hits.empty() ? nullptr : PickTopmost(hits);
}

namespace {

const bool kInstalled = (Input::SetDefaultWorldPicker(&PickCollider), true);

}  // namespace
}  // namespace engine
