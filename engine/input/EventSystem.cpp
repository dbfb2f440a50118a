#include "engine/input/EventSystem.h"

#include <algorithm>
#include <cstdint>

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
#include "engine/ui/ScrollRect.h"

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

struct Probe {
    Vec2 canvas, screen;
    int w, h;
};

// What one pass over an object's components tells the walk: a CanvasGroup that stops hits, a
// clip of its own (an enabled ClipRect, or an enabled ScrollRect that is its own viewport), the
// viewport of an enabled ScrollRect on it (for its children) and whether it holds a Graphic.
struct Scan {
    bool blocksNothing = false, clips = false, graphic = false;
    const RectTransform* viewport = nullptr;
};

Scan ScanComponents(const GameObject& o, const RectTransform* rt) {
    Scan s;
    for (auto& c : o.components()) {
        if (c->state().destroyed) continue;
        Component* raw = c.get();
        if (ComponentCast<Graphic>::Of(raw)) {
            s.graphic = true;
            continue;
        }
        if (!raw->enabled()) continue;
        if (auto* g = ComponentCast<CanvasGroup>::Of(raw); g && !g->blocksRaycasts) s.blocksNothing = true;
        else if (ComponentCast<ClipRect>::Of(raw)) s.clips = true;
        else if (auto* sr = ComponentCast<ScrollRect>::Of(raw)) {
            if (!sr->viewport || sr->viewport == rt) s.clips = true;
            else if (!s.viewport) s.viewport = sr->viewport;
        }
    }
    return s;
}

// parentViewport: the viewport named by an enabled ScrollRect on the parent (nullptr: none), or
// kManyViewports when the parent names more than one.
const RectTransform* const kManyViewports = reinterpret_cast<const RectTransform*>(1);

Graphic* HitInSubtree(GameObject& o, const Probe& p, const RectTransform* parentViewport) {
    if (!o.activeInHierarchy() || o.destroyQueued()) return nullptr;
    const RectTransform* rt = o.rectTransform();
    Scan s = ScanComponents(o, rt);
    if (s.blocksNothing) return nullptr;
    // The same pixels the drawing is clipped to.
    bool clips = rt && (s.clips || (parentViewport && (parentViewport == kManyViewports ? ClipsSubtree(o) : parentViewport == rt)));
    if (clips && !ClipBoxOf(*rt, p.w, p.h).Contains(p.screen)) return nullptr;
    auto& ch = o.children();
    if (!ch.empty()) {
        const RectTransform* vp = s.viewport;
        if (vp) {
            int n = 0;
            for (auto& c : o.components())
                if (auto* sr = ComponentCast<ScrollRect>::Of(c.get()); sr && !c->state().destroyed && c->enabled() && sr->viewport && sr->viewport != rt) ++n;
            if (n > 1) vp = kManyViewports;
        }
        for (auto it = ch.rbegin(); it != ch.rend(); ++it)
            if (Graphic* g = HitInSubtree(**it, p, vp)) return g;
    }
    if (!rt || !s.graphic) return nullptr;
    // The last graphic on the object is on top.
    auto& cs = o.components();
    for (auto it = cs.rbegin(); it != cs.rend(); ++it) {
        Graphic* g = ComponentCast<Graphic>::Of(it->get());
        if (g && !(*it)->state().destroyed && g->isActiveAndEnabled() && g->raycastTarget && rt->ContainsCanvasPoint(p.canvas)) return g;
    }
    return nullptr;
}

// The root canvases in scene order, as of a hierarchy revision.
struct RootCache {
    const Engine* engine = nullptr;
    const Scene* scene = nullptr;
    std::uint64_t revision = 0;
    std::vector<Canvas*> live;  // every canvas RootCanvases looked at; a destroyed one means rebuild
    std::vector<std::pair<Canvas*, GameObject*>> roots;
    std::vector<std::uint32_t> order;

    bool Valid(Engine& e) const {
        if (engine != &e || scene != &e.scene() || revision != HierarchyRevision::Now()) return false;
        for (const Canvas* c : live)
            if (c->state().destroyed) return false;
        return true;
    }

    void Rebuild(Engine& e) {
        engine = &e;
        scene = &e.scene();
        live.clear();
        e.byType().ForEach<Canvas>([&](Canvas& c) { live.push_back(&c); });
        roots = RootCanvases(e);
        revision = HierarchyRevision::Now();
    }
};

}  // namespace

EventSystem::Hit EventSystem::RaycastCanvas(Vec2 screenPoint, int w, int h) {
    Engine* e = Engine::Current();
    if (!e) return {};
    Probe probe{CanvasMapping::ScreenToCanvas(screenPoint, w, h), screenPoint, w, h};
    static RootCache cache;
    if (!cache.Valid(*e)) cache.Rebuild(*e);
    // Placement and order are plain fields: sorted on every call.
    auto& order = cache.order;
    order.resize(cache.roots.size());
    for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    // Ascending: in-world canvases below over-world ones, then by order.
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t ia, std::uint32_t ib) {
        const Canvas* a = cache.roots[ia].first;
        const Canvas* b = cache.roots[ib].first;
        bool wa = a->placement == CanvasPlacement::InWorld, wb = b->placement == CanvasPlacement::InWorld;
        if (wa != wb) return wa;
        return a->sortingOrder < b->sortingOrder;
    });
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const auto& r = cache.roots[*it];
        if (Graphic* g = HitInSubtree(*r.second, probe, nullptr)) return {g, r.first};
    }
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
