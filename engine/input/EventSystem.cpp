#include "engine/input/EventSystem.h"

#include <algorithm>

#include "engine/core/ComponentsByType.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/input/CanvasMapping.h"
#include "engine/input/InputModule.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ClipRect.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {

// Root canvases in scene order (the loaded scene, then the persistent root): an enabled Canvas
// of an active object with no enabled Canvas above it, the first such on its object.
std::vector<std::pair<Canvas*, GameObject*>> RootCanvases(Engine& e) {
    std::vector<std::pair<Canvas*, GameObject*>> live;
    e.byType().ForEach<Canvas>([&](Canvas& c) {
        GameObject& o = c.gameObject();
        if (!c.enabled() || !o.activeInHierarchy()) return;
        const Scene* s = o.scene();
        if (s == &e.scene() || s == &e.persistentRoot()) live.emplace_back(&c, &o);
    });
    auto held = [&](const GameObject* o) {
        return std::any_of(live.begin(), live.end(), [o](const auto& l) { return l.second == o; });
    };
    std::vector<std::pair<Canvas*, GameObject*>> out;
    for (const auto& [c, o] : live) {
        bool covered = false;
        for (const GameObject* p = o->parent(); p && !covered; p = p->parent()) covered = held(p);
        for (const auto& other : live)
            if (other.second == o && other.first != c && ComponentsByType::Before(*other.first, *c)) covered = true;
        if (!covered) out.emplace_back(c, o);
    }
    std::sort(out.begin(), out.end(), [&](const auto& a, const auto& b) {
        const bool pa = a.second->scene() == &e.persistentRoot(), pb = b.second->scene() == &e.persistentRoot();
        if (pa != pb) return pb;
        return ComponentsByType::Before(*a.first, *b.first);
    });
    return out;
}

bool BlocksNothing(const GameObject& o) {
    for (auto& c : o.components())
        if (auto* g = ComponentCast<CanvasGroup>::Of(c.get()); g && !c->state().destroyed && g->enabled() && !g->blocksRaycasts)
            return true;
    return false;
}

struct Probe {
    Vec2 canvas, screen;
    int w, h;
};

Graphic* HitInSubtree(GameObject& o, const Probe& p) {
    if (!o.activeInHierarchy() || o.destroyQueued() || BlocksNothing(o)) return nullptr;
    const RectTransform* rt = o.rectTransform();
    // The same pixels the drawing is clipped to.
    if (rt && ClipsSubtree(o) && !ClipBoxOf(*rt, p.w, p.h).Contains(p.screen)) return nullptr;
    auto& ch = o.children();
    for (auto it = ch.rbegin(); it != ch.rend(); ++it)
        if (Graphic* g = HitInSubtree(**it, p)) return g;
    if (!rt) return nullptr;
    // The last graphic on the object is on top.
    auto& cs = o.components();
    for (auto it = cs.rbegin(); it != cs.rend(); ++it) {
        Graphic* g = ComponentCast<Graphic>::Of(it->get());
        if (g && !(*it)->state().destroyed && g->isActiveAndEnabled() && g->raycastTarget && rt->ContainsCanvasPoint(p.canvas)) return g;
    }
    return nullptr;
}

}  // namespace

EventSystem::Hit EventSystem::RaycastCanvas(Vec2 screenPoint, int w, int h) {
    Engine* e = Engine::Current();
    if (!e) return {};
    Probe probe{CanvasMapping::ScreenToCanvas(screenPoint, w, h), screenPoint, w, h};
    std::vector<std::pair<Canvas*, GameObject*>> canvases = RootCanvases(*e);
    // Ascending: in-world canvases below over-world ones, then by order.
    std::stable_sort(canvases.begin(), canvases.end(), [](const auto& a, const auto& b) {
        bool wa = a.first->placement == CanvasPlacement::InWorld, wb = b.first->placement == CanvasPlacement::InWorld;
        if (wa != wb) return wa;
        return a.first->sortingOrder < b.first->sortingOrder;
    });
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
        if (Graphic* g = HitInSubtree(*it->second, probe)) return {g, it->first};
    return {};
}

Graphic* EventSystem::Raycast(Vec2 screenPoint, int w, int h) { return RaycastCanvas(screenPoint, w, h).graphic; }

Graphic* EventSystem::Raycast(Vec2 screenPoint) { return Raycast(screenPoint, Screen::width(), Screen::height()); }

namespace {
InputModule* Module() {
    Engine* e = Engine::Current();
    return e ? e->GetModule<InputModule>() : nullptr;
}
}  // namespace

GameObject* EventSystem::currentSelectedGameObject() {
    InputModule* m = Module();
    return m ? m->selected() : nullptr;
}

void EventSystem::SetSelectedGameObject(GameObject* obj) {
    if (InputModule* m = Module()) m->SetSelected(obj);
}

bool EventSystem::WantsTextInput() {
    GameObject* o = currentSelectedGameObject();
    return o && Handles<ITextInputHandler>(*o);
}

bool EventSystem::IsPointerOverUI() {
    InputModule* m = Module();
    return m && m->pointerOverUI();
}

}  // namespace engine
