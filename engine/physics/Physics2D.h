#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Collider2D;

// Queries and settings of the running engine's 2D physics. Queries see triggers and bring moved
// transforms into the world first.
class Physics2D {
public:
    static constexpr int AllLayers = -1;

    // A collider containing the point (the first one found), or null.
    static Collider2D* OverlapPoint(Vec2 point, int layerMask = AllLayers);
    // Every collider containing the point, each once.
    static std::vector<Collider2D*> OverlapPointAll(Vec2 point, int layerMask = AllLayers);

    static Vec2 gravity();
    static void gravity(Vec2 value);

    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    static void SyncTransforms();
};

}  // namespace engine
