/*
 * Finds which of several overlapping objects is drawn on top. PickTopmost goes through the
 * candidates once and keeps the best so far, comparing sorting order, then world z, then a key
 * made of sibling indices on the path from the scene root.
 */
#include "engine/input/WorldPicking.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {
namespace {

int IndexIn(const std::vector<std::unique_ptr<GameObject>>& list, const GameObject* o) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == o) return static_cast<int>(i);
    // An object missing from the list sorts before index 0.
    return -1;
}

// Sibling indices from the root down, led by the scene's rank; comparing two keys
// lexicographically gives depth-first scene order (a parent before its children).
std::vector<int> SceneOrderKey(const GameObject* o) {
    // Collected upwards and reversed at the end. The second child of the scene's first root gets
    // {0, 0, 1}; its own first child gets {0, 0, 1, 0}, which compares greater because the shorter
    // key is its prefix.
    std::vector<int> key;
    const GameObject* top = o;
    for (; top->parent(); top = top->parent()) key.push_back(IndexIn(top->parent()->children(), top));
    // Rank 2, for roots in neither known scene or without a current engine, sorts last and so on
    // top.
    int sceneRank = 2, rootIndex = -1;
    if (Engine* e = Engine::Current()) {
        if (top->scene() == &e->scene()) sceneRank = 0;
        else if (top->scene() == &e->persistentRoot()) sceneRank = 1;
    }
    if (Scene* s = top->scene()) rootIndex = IndexIn(s->roots(), top);
    key.push_back(rootIndex);
    key.push_back(sceneRank);
    std::reverse(key.begin(), key.end());
    return key;
}

int SortingOrderOf(const GameObject* o) {
    auto* r = o->GetComponentInParent<SpriteRenderer>();
    return r ? r->sortingOrder : 0;
}

}  // namespace

GameObject* PickTopmost(const std::vector<GameObject*>& candidates) {
    GameObject* best = nullptr;
    int bestOrder = 0;
    float bestZ = 0;
    std::vector<int> bestKey;
    for (GameObject* o : candidates) {
        if (!o || o->destroyQueued()) continue;
        int order = SortingOrderOf(o);
        float z = o->transform().position().z;
        if (best) {
            if (order != bestOrder) {
                if (order < bestOrder) continue;
            } else if (z != bestZ) {
                if (z > bestZ) continue;
            } else {
                std::vector<int> key = SceneOrderKey(o);
                // Order and z are equal here, so only the key needs updating below. An equal key,
                // as for an object listed twice, keeps the earlier entry.
                if (key <= bestKey) continue;
                best = o;
                bestKey = std::move(key);
                continue;
            }
        }
        best = o;
        bestOrder = order;
        bestZ = z;
        bestKey = SceneOrderKey(o);
    }
    return best;
}

}  // namespace engine
