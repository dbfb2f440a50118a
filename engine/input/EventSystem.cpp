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

// One object under a root canvas, in the order hits are looked for: an object, then its
// children's subtrees from the last child to the first. What can only change with the tree
// (which objects have graphics, groups or clipping components) is kept; states are read live.
struct Node {
    GameObject* object;
    const RectTransform* rect;
    std::uint32_t end;   // one past the subtree's last node
    bool graphic;        // holds a Graphic
    bool group;          // holds a CanvasGroup
    bool mayClip;        // holds a ClipRect or ScrollRect, or its parent holds a ScrollRect
    bool anyGraphic;     // a Graphic somewhere in the subtree
};

template <class T> bool Holds(const GameObject& o) {
    for (auto& c : o.components())
        if (ComponentCast<T>::Of(c.get()) && !c->state().destroyed) return true;
    return false;
}

bool BuildNodes(GameObject& o, std::vector<Node>& out) {
    const std::size_t i = out.size();
    const GameObject* p = o.parent();
    out.push_back({&o, o.rectTransform(), 0, Holds<Graphic>(o), Holds<CanvasGroup>(o),
                   Holds<ClipRect>(o) || Holds<ScrollRect>(o) || (p && Holds<ScrollRect>(*p)), false});
    bool any = out[i].graphic;
    auto& ch = o.children();
    for (auto it = ch.rbegin(); it != ch.rend(); ++it) any = BuildNodes(**it, out) || any;
    out[i].end = static_cast<std::uint32_t>(out.size());
    out[i].anyGraphic = any;
    return any;
}

Graphic* HitInNodes(const std::vector<Node>& nodes, std::uint32_t i, const Probe& p) {
    const Node& n = nodes[i];
    GameObject& o = *n.object;
    if (!n.anyGraphic || !o.activeInHierarchy() || o.destroyQueued() || (n.group && BlocksNothing(o))) return nullptr;
    const RectTransform* rt = n.rect;
    // The same pixels the drawing is clipped to.
    if (rt && n.mayClip && ClipsSubtree(o) && !ClipBoxOf(*rt, p.w, p.h).Contains(p.screen)) return nullptr;
    for (std::uint32_t j = i + 1; j < n.end; j = nodes[j].end)
        if (Graphic* g = HitInNodes(nodes, j, p)) return g;
    if (!rt || !n.graphic) return nullptr;
    // The last graphic on the object is on top.
    auto& cs = o.components();
    for (auto it = cs.rbegin(); it != cs.rend(); ++it) {
        Graphic* g = ComponentCast<Graphic>::Of(it->get());
        if (g && !(*it)->state().destroyed && g->isActiveAndEnabled() && g->raycastTarget && rt->ContainsCanvasPoint(p.canvas)) return g;
    }
    return nullptr;
}

// The root canvases and their trees, as of a hierarchy revision.
struct RootCache {
    const Engine* engine = nullptr;
    const Scene* scene = nullptr;
    std::uint64_t revision = 0;
    std::vector<Canvas*> live;  // every canvas RootCanvases looked at; a destroyed one means rebuild
    struct Root {
        Canvas* canvas;
        GameObject* object;
        std::vector<Node> nodes;
    };
    std::vector<Root> roots;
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
        roots.clear();
        for (const auto& [c, o] : RootCanvases(e)) {
            roots.push_back({c, o, {}});
            BuildNodes(*o, roots.back().nodes);
        }
        // Building reads the tree only; the revision is taken after it.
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
        const Canvas* a = cache.roots[ia].canvas;
        const Canvas* b = cache.roots[ib].canvas;
        bool wa = a->placement == CanvasPlacement::InWorld, wb = b->placement == CanvasPlacement::InWorld;
        if (wa != wb) return wa;
        return a->sortingOrder < b->sortingOrder;
    });
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const auto& r = cache.roots[*it];
        if (Graphic* g = HitInNodes(r.nodes, 0, probe)) return {g, r.canvas};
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
