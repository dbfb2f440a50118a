// The interface raycast against a plain walk of the tree, across edits made between raycasts.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/input/CanvasMapping.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ClipRect.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "tests/support/SceneFixture.h"

namespace cw = ::engine;

namespace {

// The raycast's rules, worked out from scratch on every call.
struct PlainWalk {
    // One probe point is held in both coordinate systems: rectangles are tested with canvas, clip
    // boxes with screen, so the two must describe the same point.
    int w, h;
    cw::Vec2 canvas, screen;

    // One enabled group that does not block is enough to let the ray through the object and
    // everything under it, because Hit gives up before it looks at the children. A disabled group
    // has no say.
    static bool Blocks(const cw::GameObject& o) {
        for (auto* g : o.GetComponents<cw::CanvasGroup>())
            if (g->enabled() && !g->blocksRaycasts) return false;
        return true;
    }

    // Searches front to back: children before the object itself, later siblings before earlier
    // ones, and the first graphic found wins. Inactive objects and those queued for destruction
    // take their whole subtree out of the search.
    cw::Graphic* Hit(cw::GameObject& o) const {
        if (!o.activeInHierarchy() || o.destroyQueued() || !Blocks(o)) return nullptr;
        const cw::RectTransform* rt = o.rectTransform();
        // The clip test must come before the children. In kTree, Hang spans y 0 to 600 but its
        // parent Clip only 300 to 600, so a point at y 150 lies inside Hang and still must not hit
        // it.
        if (rt && cw::ClipsSubtree(o) && !cw::ClipBoxOf(*rt, w, h).Contains(screen)) return nullptr;
        for (auto it = o.children().rbegin(); it != o.children().rend(); ++it)
            if (cw::Graphic* g = Hit(**it)) return g;
        // An object without a rect cannot be hit itself, but its children have already been
        // searched by now.
        if (!rt) return nullptr;
        // The parent's rect does not limit its children unless it clips: Dot lies above Left's top
        // edge and is found all the same. Among several graphics on one object the last one wins.
        auto graphics = o.GetComponents<cw::Graphic>();
        for (auto it = graphics.rbegin(); it != graphics.rend(); ++it)
            if ((*it)->isActiveAndEnabled() && (*it)->raycastTarget && rt->ContainsCanvasPoint(canvas)) return *it;
        return nullptr;
    }

    // Root canvases in scene order: the first enabled Canvas of an active object with none above.
    static void Roots(cw::GameObject& o, std::vector<cw::Canvas*>& out) {
        if (!o.activeInHierarchy()) return;
        for (auto* c : o.GetComponents<cw::Canvas>())
            if (c->enabled()) {
                // Stopping here keeps nested canvases out of the list, so the sortingOrder of 3 on
                // Inner has no effect while Back is enabled. Once Back is disabled the walk goes
                // deeper and Inner becomes a root itself.
                out.push_back(c);
                return;
            }
        for (auto& ch : o.children()) Roots(*ch, out);
    }

    std::string Path(cw::Engine& e) const {
        std::vector<cw::Canvas*> roots;
        for (cw::Scene* s : {&e.scene(), &e.persistentRoot()})
            for (auto& r : s->roots()) Roots(*r, roots);
        // Sorted from back to front, with in-world canvases behind the others whatever their
        // sortingOrder. The sort has to be stable: Back and Front have equal order, and their
        // place in the scene then decides which is in front.
        std::stable_sort(roots.begin(), roots.end(), [](const cw::Canvas* a, const cw::Canvas* b) {
            bool wa = a->placement == cw::CanvasPlacement::InWorld, wb = b->placement == cw::CanvasPlacement::InWorld;
            if (wa != wb) return wa;
            return a->sortingOrder < b->sortingOrder;
        });
        // Walks the sorted list from its end, so the front canvas answers first. Hit starts at the
        // canvas object, so groups and clips on objects above it are not consulted.
        for (auto it = roots.rbegin(); it != roots.rend(); ++it)
            if (cw::Graphic* g = Hit((*it)->gameObject())) return g->gameObject().path();
        return "";
    }
};

// Two canvases of equal order side by side at the root, a nested canvas, a clipping panel whose
// child hangs out below it, a panel whose child lies above it, a scroll view whose viewport
// is a child, an object with no graphic holding one that has a graphic.
const char* kTree = R"({"objects":[
  {"name":"Back","rect":{"stretch":true},"components":[{"type":"Canvas"}],"children":[
    {"name":"Floor","rect":{"anchor":[0,0],"pivot":[0,0],"size":[1920,600]},"components":[{"type":"Image"}]},
    {"name":"Left","rect":{"anchor":[0,0],"pivot":[0,0],"size":[500,600]},"components":[{"type":"Image"}],
     "children":[{"name":"Dot","rect":{"anchor":[0,0],"pivot":[0,0],"anchoredPosition":[100,650],"size":[100,100]},"components":[{"type":"Image"}]}]},
    {"name":"Clip","rect":{"anchor":[0,0],"pivot":[0,0],"anchoredPosition":[600,300],"size":[300,300]},"components":[{"type":"Image"},{"type":"ClipRect"}],
     "children":[{"name":"Hang","rect":{"anchor":[0,0],"pivot":[0,0],"anchoredPosition":[0,-300],"size":[300,600]},"components":[{"type":"Image"}]}]},
    {"name":"Group","rect":{"anchor":[0,0],"pivot":[0,0],"anchoredPosition":[1000,0],"size":[300,600]},"components":[{"type":"CanvasGroup"}],
     "children":[{"name":"Pane","rect":{"stretch":true},"components":[{"type":"Image"}]}]},
    {"name":"Empty","rect":{"anchor":[0,0],"pivot":[0,0],"anchoredPosition":[1400,0],"size":[200,600]},
     "children":[{"name":"Bare","rect":{"stretch":true}}]},
    {"name":"Hidden","active":false,"rect":{"anchor":[0,0],"pivot":[0,0],"anchoredPosition":[1650,0],"size":[200,600]},"components":[{"type":"Image"}]},
    {"name":"Inner","rect":{"stretch":true},"components":[{"type":"Canvas","sortingOrder":3}],"children":[
      {"name":"Badge","rect":{"anchor":[0,0],"pivot":[0,0],"anchoredPosition":[300,0],"size":[100,600]},"components":[{"type":"Image"}]}
    ]}
  ]},
  {"name":"Front","rect":{"stretch":true},"components":[{"type":"Canvas"}],"children":[
    {"name":"Strip","rect":{"anchor":[0,0],"pivot":[0,0],"anchoredPosition":[0,400],"size":[1920,100]},"components":[{"type":"Image"}]},
    {"name":"Scroll","rect":{"anchor":[0,0],"pivot":[0,0],"anchoredPosition":[1000,700],"size":[400,200]},"components":[{"type":"ScrollRect","viewport":"Front/Scroll/View"}],
     "children":[{"name":"View","rect":{"anchor":[0,0],"pivot":[0,0],"size":[200,200]},
       "children":[{"name":"Item","rect":{"anchor":[0,0],"pivot":[0,0],"size":[400,200]},"components":[{"type":"Image"}]}]}]}
  ]}
]})";

class RaycastTreeChanges : public cwtest::SceneFixture {
protected:
    // Every answer on a grid over the canvas: the raycast's and the plain walk's.
    void Probe(std::vector<std::string>& got, std::vector<std::string>& plain) {
        // Callers pass the same plain vector twice, so old answers must go first.
        got.clear();
        plain.clear();
        const int w = cw::Screen::width(), h = cw::Screen::height();
        // Samples 11 rows of 19 points, 209 answers in all. Both vectors are filled in the same
        // order, so an index means the same point in each, before and after an edit.
        for (float y = 50; y < 1080; y += 100)
            for (float x = 50; x < 1920; x += 100) {
                cw::Vec2 screen = cw::CanvasMapping::CanvasToScreen({x, y});
                cw::Graphic* g = cw::EventSystem::Raycast(screen, w, h);
                got.push_back(g ? g->gameObject().path() : "");
                // The canvas point is worked back from the screen point instead of using x and y
                // directly, so both sides start from the same input, rounding included.
                plain.push_back(PlainWalk{w, h, cw::CanvasMapping::ScreenToCanvas(screen, w, h), screen}.Path(*engine));
            }
    }
};

TEST_F(RaycastTreeChanges, AnswersFollowEveryEditBetweenRaycasts) {
    struct Case {
        const char* name;
        std::function<void()> edit;
    };
    // The edits are only stored here and run after the tree is loaded for their case. They look
    // objects up by path when they run, so no pointer is carried from one loaded tree to the next.
    const Case cases[] = {
        {"deactivate", [this] { Find("Back/Left")->SetActive(false); }},
        {"activate", [this] { Find("Back/Hidden")->SetActive(true); }},
        {"reparent into the other canvas", [this] { Find("Back/Left")->transform().SetParent(&Find("Front")->transform(), false); }},
        {"reorder children", [this] { Find("Back/Floor")->transform().SetAsLastSibling(); }},
        {"reorder root canvases of equal order", [this] { Find("Front")->transform().SetAsFirstSibling(); }},
        {"sorting order", [this] { Get<cw::Canvas>("Back")->sortingOrder = 2; }},
        {"placement", [this] { Get<cw::Canvas>("Front")->placement = cw::CanvasPlacement::InWorld; }},
        {"raycastTarget off", [this] { Get<cw::Graphic>("Front/Strip")->raycastTarget = false; }},
        {"graphic disabled", [this] { Get<cw::Graphic>("Back/Floor")->enabled(false); }},
        {"group stops blocking", [this] { Get<cw::CanvasGroup>("Back/Group")->blocksRaycasts = false; }},
        {"clip disabled", [this] { Get<cw::ClipRect>("Back/Clip")->enabled(false); }},
        {"scroll view disabled", [this] { Get<cw::ScrollRect>("Front/Scroll")->enabled(false); }},
        {"viewport moved to the scroll view", [this] { Get<cw::ScrollRect>("Front/Scroll")->viewport = Find("Front/Scroll")->rectTransform(); }},
        {"clip added", [this] { Find("Back/Left")->AddComponent<cw::ClipRect>(); }},
        {"graphic added under a bare object", [this] { Find("Back/Empty/Bare")->AddComponent<cw::Image>(); }},
        {"outer canvas disabled", [this] { Get<cw::Canvas>("Back")->enabled(false); }},
        {"canvas added", [this] {
             // Top has no graphic of its own, so only Cap can change an answer.
             cw::GameObject* top = cw::GameObject::Create("Top", nullptr, true);
             top->AddComponent<cw::Canvas>()->sortingOrder = 9;
             cw::GameObject* cap = cw::GameObject::Create("Cap", &top->transform(), true);
             cap->rectTransform()->sizeDelta = {400, 400};
             cap->AddComponent<cw::Image>();
         }},
        {"canvas destroyed", [this] {
             // The frame lets the queued destruction happen, so the probe sees a tree without
             // Front. The next case leaves the frame out on purpose: there the object still exists
             // and only its destroyQueued flag takes it out of the raycast.
             cw::GameObject::Destroy(Find("Front"));
             StepFrames(1);
         }},
        {"object destroy queued", [this] { cw::GameObject::Destroy(Find("Back/Group")); }},
        {"graphic destroyed", [this] {
             // Only the graphic goes, not its object. The plain walk has no check for a component
             // waiting to be destroyed, so the frame is needed before probing.
             cw::GameObject::Destroy(Get<cw::Graphic>("Back/Clip/Hang"));
             StepFrames(1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh tree for each case keeps the edits from adding up.
        LoadScene(kTree);
        StepFrames(1);
        std::vector<std::string> before, plain;
        // Raycasting before the edit matters: anything the raycast keeps from this pass would be
        // out of date after the edit and show up as a difference below.
        Probe(before, plain);
        ASSERT_EQ(before, plain);
        c.edit();
        std::vector<std::string> after;
        Probe(after, plain);
        EXPECT_EQ(after, plain);
        // Each edit moves some answer, so a raycast that missed it would be caught above.
        EXPECT_NE(after, before);
    }
}

}  // namespace
