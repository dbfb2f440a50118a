#include "engine/input/EventSystem.h"

#include <algorithm>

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

// Root canvases in scene order: an enabled Canvas with no enabled Canvas above it.
void CollectCanvases(GameObject& o, std::vector<std::pair<Canvas*, GameObject*>>& out) {
    if (!o.activeInHierarchy()) return;
    for (auto* c : o.GetComponents<Canvas>())
        if (c->enabled()) {
            out.emplace_back(c, &o);
            return;
        }
    for (auto& ch : o.children()) CollectCanvases(*ch, out);
}

bool BlocksNothing(const GameObject& o) {
    for (auto* g : o.GetComponents<CanvasGroup>())
        if (g->enabled() && !g->blocksRaycasts) return true;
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
    auto graphics = o.GetComponents<Graphic>();
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
        Graphic* g = *it;
        if (g->isActiveAndEnabled() && g->raycastTarget && rt->ContainsCanvasPoint(p.canvas)) return g;
    }
    return nullptr;
}

}  // namespace

EventSystem::Hit EventSystem::RaycastCanvas(Vec2 screenPoint, int w, int h) {
    Engine* e = Engine::Current();
    if (!e) return {};
    Probe probe{CanvasMapping::ScreenToCanvas(screenPoint, w, h), screenPoint, w, h};
    std::vector<std::pair<Canvas*, GameObject*>> canvases;
    for (Scene* s : {&e->scene(), &e->persistentRoot()})
        for (auto& r : s->roots()) CollectCanvases(*r, canvases);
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
