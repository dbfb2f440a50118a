#pragma once
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentsByType.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace app::autoplay {

// The components of one type that a scene brings with its data, listed once when the scene
// starts (shown or not) so that a frame's look at them skips the engine's search by type.
// First() gives what Observer::Find<T> gives while no T is created after the listing: the
// first live, shown one in hierarchy order. For types the game never creates at run time
// (producers, slide shows).
template <class T> class SceneList {
public:
    void Fill(engine::Engine& engine) {
        _scene = &engine.scene();
        _items.clear();
        for (auto& root : engine.scene().roots())
            for (T* t : root->template GetComponentsInChildren<T>(true)) _items.emplace_back(t, static_cast<engine::Component&>(*t).lifeToken());
    }

    T* First() const {
        T* best = nullptr;
        for (const auto& [t, life] : _items) {
            if (life.expired()) continue;
            const engine::Component& c = *t;
            const engine::GameObject& o = c.gameObject();
            if (c.state().destroyed || !o.activeInHierarchy() || o.scene() != _scene) continue;
            if (!best || engine::ComponentsByType::Before(c, *best)) best = t;
        }
        return best;
    }

    std::size_t size() const { return _items.size(); }

private:
    const engine::Scene* _scene = nullptr;
    std::vector<std::pair<T*, std::weak_ptr<void>>> _items;
};

}  // namespace app::autoplay
