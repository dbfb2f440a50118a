#pragma once
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {

class Canvas;
class Graphic;

// User-interface raycasting, the selected object and the handler lookup the input module uses.
class EventSystem {
public:
    // The topmost raycast-target graphic under a screen point: root canvases (no canvas above
    // them) over the world first, then those in the world, each by sortingOrder, the highest
    // first, equal orders in scene order, the later first; in a canvas later siblings and deeper
    // children are on top. An element is hit inside its rotated, mirrored rectangle. Inactive
    // objects, disabled graphics, subtrees under a CanvasGroup with blocksRaycasts false and
    // whatever lies outside an enclosing ClipRect or scroll-view viewport are skipped.
    static Graphic* Raycast(Vec2 screenPoint, int screenWidth, int screenHeight);
    static Graphic* Raycast(Vec2 screenPoint);
    // The same with the root canvas the graphic belongs to.
    struct Hit {
        Graphic* graphic = nullptr;
        Canvas* canvas = nullptr;
    };
    static Hit RaycastCanvas(Vec2 screenPoint, int screenWidth, int screenHeight);

    // The object that gets keys and typed text (an input field being edited).
    static GameObject* currentSelectedGameObject();
    static void SetSelectedGameObject(GameObject* obj);
    // Whether the last pointer position is over a raycast target.
    static bool IsPointerOverUI();
    // Whether the selected object takes typed text (the shell turns text input on for it).
    static bool WantsTextInput();

    // Whether an active and enabled component of the object implements I.
    template <class I> static bool Handles(const GameObject& o) {
        for (auto& c : o.components())
            if (c->isActiveAndEnabled() && dynamic_cast<I*>(c.get())) return true;
        return false;
    }
    // The nearest object from start up through its parents that handles I.
    template <class I> static GameObject* FindHandler(GameObject* start) {
        for (GameObject* o = start; o; o = o->parent())
            if (Handles<I>(*o)) return o;
        return nullptr;
    }
    // Calls fn on every active and enabled component of the object implementing I; components
    // freed or disabled by an earlier call are skipped. Returns whether any was called.
    template <class I, class F> static bool Execute(GameObject* target, F&& fn) {
        if (!target) return false;
        std::vector<std::pair<Component*, std::weak_ptr<void>>> list;
        for (auto& c : target->components())
            if (dynamic_cast<I*>(c.get())) list.emplace_back(c.get(), c->lifeToken());
        bool any = false;
        for (auto& [c, life] : list) {
            if (life.expired() || !c->isActiveAndEnabled()) continue;
            fn(*dynamic_cast<I*>(c));
            any = true;
        }
        return any;
    }
};

}  // namespace engine
