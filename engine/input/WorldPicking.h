#pragma once
#include <vector>

namespace engine {

class GameObject;

// The object drawn on top among candidates under a world point: the highest SpriteRenderer
// sortingOrder on the object or its nearest parent with one (0 without any), then the smallest
// world z, then the last in scene order (depth first; the persistent root after the scene).
// Null and destroyed entries are skipped; nullptr when none is left.
GameObject* PickTopmost(const std::vector<GameObject*>& candidates);

struct Vec2;
// The topmost object whose 2D collider lies under the world point (the input layer's default
// world picker).
GameObject* PickCollider(Vec2 worldPoint);

}  // namespace engine
