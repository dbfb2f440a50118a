/*
 * Turns queued raw events into key and pointer state and into calls on interface handlers and
 * world components. At the input frame point the one-frame edges are cleared and the queue is
 * replayed in order. A pointer press is offered to the canvases first and goes to the world picker
 * only when no interface element takes it. The targets found at the press are held as weak
 * references that later moves and the release read back, because handlers may destroy objects in
 * between. The pointer callbacks share one PointerEventData, which is refreshed before they run.
 */
#include "engine/input/InputModule.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/input/CanvasMapping.h"
#include "engine/input/EventSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {

const bool kRegistered = (Engine::RegisterModuleFactory(0, [](Engine& e) { return std::make_unique<InputModule>(e); }), true);

// The sorting order a world object is drawn with: its SpriteRenderer's or its nearest parent's.
int WorldOrder(const GameObject& o) {
    for (const GameObject* g = &o; g; g = g->parent())
        if (auto* r = g->GetComponent<SpriteRenderer>()) return r->sortingOrder;
    // With no renderer up the chain the object counts as order 0, so it covers only canvases with
    // a negative order.
    return 0;
}

}  // namespace

// The interface element under a screen point. An element of an in-world canvas gives way to a
// world object drawn over that canvas (a higher sorting order).
GameObject* InputModule::HitAt(Vec2 p) const {
    EventSystem::Hit hit = EventSystem::RaycastCanvas(p, Screen::width(), Screen::height());
    if (!hit.graphic) return nullptr;
    // A tie stays with the canvas: order 5 against 5 keeps the element, 6 against 5 yields to the
    // world object.
    if (hit.canvas && hit.canvas->placement == CanvasPlacement::InWorld) {
        Camera* cam = Camera::main();
        const WorldPicker& picker = _picker ? _picker : Input::defaultWorldPicker();
        if (cam && picker)
            if (GameObject* w = picker(cam->ScreenToWorldPoint(p)); w && !w->destroyQueued() && WorldOrder(*w) > hit.canvas->sortingOrder)
                return nullptr;
    }
    return &hit.graphic->gameObject();
}

InputModule::Ref::Ref(GameObject* o) : obj(o) {
    if (o) life = o->lifeToken();
}

// The raw pointer is followed only after the token shows that the object still exists, so the
// order of the tests matters. An object queued for destruction already counts as gone.
GameObject* InputModule::Ref::get() const {
    if (!obj || life.expired() || obj->destroyQueued()) return nullptr;
    return obj;
}

bool InputModule::Flag(const KeyFlags& f, Key k) {
    int i = static_cast<int>(k);
    // Key::None and values outside the table read as not pressed instead of indexing past the
    // array.
    return i > 0 && i < kKeyCount && f[i];
}

void InputModule::OnFramePoint(FramePoint point) {
    if (point != FramePoint::Input) return;
    // A key pressed and released within one batch reports both edges this frame, while GetKey
    // already gives false.
    _keyDown.fill(false);
    _keyUp.fill(false);
    _buttonDown = _buttonUp = false;
    // Events queued by handlers during this pass wait for the next frame.
    std::vector<InputEvent> events;
    // The swap also keeps the loop below valid: a handler that calls Queue grows _queue, not the
    // vector being iterated.
    events.swap(_queue);
    for (const InputEvent& e : events) Process(e);
    GameObject* w = _worldPress.get();
    // The press frame is left out, so OnMouseDown on frame 10 is followed by OnMouseDrag from
    // frame 11 on, once per frame even if the pointer rests.
    if (w && _held && _worldPressFrame != _engine.time().frameCount) SendWorld(w, &Component::OnMouseDrag);
}

// Drops the targets without calling exit, deselect or release handlers. _held stays as it is, so
// the release of a button still down is processed but finds no target.
void InputModule::OnSceneUnloading(Scene&) {
    ClearPress();
    _worldPress = {};
    _hover = {};
    _selected = {};
}

void InputModule::Process(const InputEvent& e) {
    using T = InputEvent::Type;
    int k = static_cast<int>(e.key);
    switch (e.type) {
        case T::KeyDown:
            if (k <= 0 || k >= kKeyCount) break;
            if (!_keyHeld[k]) {
                _keyHeld[k] = true;
                _keyDown[k] = true;
            }
            // Repeats while held still reach the selected object (held Backspace).
            EventSystem::Execute<IKeyDownHandler>(selected(), [&](IKeyDownHandler& h) { h.OnKeyDown(e.key); });
            break;
        case T::KeyUp:
            // A release without a recorded press sets no edge.
            if (k <= 0 || k >= kKeyCount || !_keyHeld[k]) break;
            _keyHeld[k] = false;
            _keyUp[k] = true;
            break;
        case T::TextInput:
            if (!e.text.empty())
                EventSystem::Execute<ITextInputHandler>(selected(), [&](ITextInputHandler& h) { h.OnTextInput(e.text); });
            break;
        case T::PointerDown: PointerDown(e.position); break;
        case T::PointerMove: PointerMove(e.position); break;
        case T::PointerUp: PointerUp(e.position); break;
    }
}

void InputModule::MovePointer(Vec2 p) {
    const int w = Screen::width(), h = Screen::height();
    // The delta must be taken before _pointer is overwritten: from (100, 50) to (103, 54) it is
    // (3, 4) pixels.
    _data.delta = p - _pointer;
    _data.canvasDelta = CanvasMapping::ScreenDeltaToCanvas(_data.delta, w, h);
    _data.position = p;
    _data.canvasPosition = CanvasMapping::ScreenToCanvas(p, w, h);
    _pointer = p;
    _pointerSeen = true;
}

void InputModule::PointerDown(Vec2 p) {
    if (_held) return;  // a second press without a release
    _held = true;
    _buttonDown = true;
    MovePointer(p);
    // A press is not a movement, so the jump from the last known position is not reported to
    // handlers.
    _data.delta = _data.canvasDelta = {0, 0};
    _data.pressPosition = p;
    _data.canvasPressPosition = _data.canvasPosition;
    _data.dragging = false;
    GameObject* hit = HitAt(p);
    _data.hit = hit;
    UpdateHover(hit);
    // The press moves the selection: to the select handler under it, or to nothing.
    SetSelected(hit ? EventSystem::FindHandler<ISelectHandler>(hit) : nullptr);

    if (hit) {
        _uiPress = true;
        _eligibleForClick = true;
        // Each role is looked up on its own, so the click and the drag of one press may belong to
        // different objects.
        GameObject* down = EventSystem::FindHandler<IPointerDownHandler>(hit);
        _clickTarget = Ref(EventSystem::FindHandler<IPointerClickHandler>(hit));
        _dragTarget = Ref(EventSystem::FindHandler<IDragHandler>(hit));
        // Without a pointer-down handler the click target stands in, so that it can still be told
        // of the release.
        _pressTarget = Ref(down ? down : _clickTarget.get());
        // The targets are stored before this call, and the drag target is read back through its
        // Ref afterwards, because OnPointerDown may destroy it.
        EventSystem::Execute<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(_data); });
        EventSystem::Execute<IInitializePotentialDragHandler>(_dragTarget.get(), [&](IInitializePotentialDragHandler& h) {
            h.OnInitializePotentialDrag(_data);
        });
        return;
    }

    // Nothing of the interface under the pointer: the world.
    Camera* cam = Camera::main();
    const WorldPicker& picker = _picker ? _picker : Input::defaultWorldPicker();
    if (!cam || !picker) return;
    GameObject* obj = picker(cam->ScreenToWorldPoint(p));
    if (!obj || obj->destroyQueued()) return;
    // Recorded before the hook runs, so worldPressTarget() already names the object inside
    // OnMouseDown.
    _worldPress = Ref(obj);
    _worldPressFrame = _engine.time().frameCount;
    SendWorld(obj, &Component::OnMouseDown);
}

void InputModule::PointerMove(Vec2 p) {
    MovePointer(p);
    GameObject* hit = HitAt(p);
    _data.hit = hit;
    UpdateHover(hit);
    // World drags are not sent from here but once per frame by OnFramePoint.
    if (_held && _uiPress) ProcessDrag();
}

void InputModule::ProcessDrag() {
    GameObject* drag = _dragTarget.get();
    if (!drag) return;
    if (!_data.dragging) {
        // Measured from the press, not from the last move, so slow movement adds up. With the
        // default threshold of 10, a pointer 6 right and 8 down of the press begins the drag.
        if ((_data.position - _data.pressPosition).Length() < dragThreshold) return;
        _data.dragging = true;
        EventSystem::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(_data); });
        // A drag taken by another object (a scroll view under a button) cancels the press.
        GameObject* press = _pressTarget.get();
        // When the pressed object is also the dragged one, the press survives and a click may
        // still follow on release.
        if (press != drag) {
            EventSystem::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(_data); });
            _pressTarget = {};
            _eligibleForClick = false;
        }
    }
    // Read again, since the handlers above may have destroyed the target. The move that begins a
    // drag also sends its first OnDrag.
    EventSystem::Execute<IDragHandler>(_dragTarget.get(), [&](IDragHandler& h) { h.OnDrag(_data); });
}

void InputModule::PointerUp(Vec2 p) {
    if (!_held) return;
    // A release at a new place is first handled as a move while _held is still true, so one
    // distant release can begin and end a drag.
    if (!_pointerSeen || !(p == _pointer)) PointerMove(p);
    _held = false;
    _buttonUp = true;
    _data.delta = _data.canvasDelta = {0, 0};
    if (_uiPress) {
        // Fresh: the press handlers may have changed the interface.
        GameObject* hit = HitAt(p);
        _data.hit = hit;
        EventSystem::Execute<IPointerUpHandler>(_pressTarget.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(_data); });
        GameObject* click = _clickTarget.get();
        // Handlers are compared, not the elements hit: press and release may land on different
        // elements that resolve to the same click handler.
        if (_eligibleForClick && click && hit && EventSystem::FindHandler<IPointerClickHandler>(hit) == click)
            EventSystem::Execute<IPointerClickHandler>(click, [&](IPointerClickHandler& h) { h.OnPointerClick(_data); });
        if (_data.dragging)
            EventSystem::Execute<IEndDragHandler>(_dragTarget.get(), [&](IEndDragHandler& h) { h.OnEndDrag(_data); });
        // Comes last because it resets the dragging flag and the drag target that OnEndDrag
        // depends on.
        ClearPress();
    }
    if (GameObject* w = _worldPress.get()) {
        // Cleared before the hook, so worldPressTarget() is null inside OnMouseUp. The object gets
        // the release wherever the pointer is by then.
        _worldPress = {};
        SendWorld(w, &Component::OnMouseUp);
    }
}

void InputModule::ClearPress() {
    _uiPress = false;
    _eligibleForClick = false;
    _data.dragging = false;
    _pressTarget = _clickTarget = _dragTarget = {};
}

// Compares the ancestor chains of the old and new target, so shared parents hear nothing: moving
// between two buttons of one panel sends an exit to the first and an enter to the second. Exits
// run from the innermost object outwards, enters from the outermost inwards.
void InputModule::UpdateHover(GameObject* hit) {
    GameObject* old = _hover.get();
    if (old == hit) return;
    std::vector<GameObject*> oldChain, newChain;
    for (GameObject* o = old; o; o = o->parent()) oldChain.push_back(o);
    for (GameObject* o = hit; o; o = o->parent()) newChain.push_back(o);
    _hover = Ref(hit);
    auto contains = [](const std::vector<GameObject*>& v, GameObject* o) { return std::find(v.begin(), v.end(), o) != v.end(); };
    for (GameObject* o : oldChain)
        if (!contains(newChain, o))
            EventSystem::Execute<IPointerExitHandler>(o, [&](IPointerExitHandler& h) { h.OnPointerExit(_data); });
    for (auto it = newChain.rbegin(); it != newChain.rend(); ++it)
        if (!contains(oldChain, *it))
            EventSystem::Execute<IPointerEnterHandler>(*it, [&](IPointerEnterHandler& h) { h.OnPointerEnter(_data); });
}

void InputModule::SendWorld(GameObject* obj, void (Component::*hook)()) {
    // Hooks may add, remove or destroy components, so a snapshot with life tokens is walked. A
    // component added by a hook is not called in this round, and one disabled by an earlier hook
    // is skipped.
    std::vector<std::pair<Component*, std::weak_ptr<void>>> list;
    for (auto& c : obj->components()) list.emplace_back(c.get(), c->lifeToken());
    for (auto& [c, life] : list)
        if (!life.expired() && c->isActiveAndEnabled()) (c->*hook)();
}

GameObject* InputModule::selected() const {
    GameObject* o = _selected.get();
    // An inactive object reads as not selected, but the reference stays, so it counts again once
    // reactivated.
    return o && o->activeInHierarchy() ? o : nullptr;
}

void InputModule::SetSelected(GameObject* obj) {
    // Calls made from inside OnDeselect or OnSelect are ignored, so changes do not nest.
    if (_selecting) return;
    GameObject* old = selected();
    if (old == obj) {
        // The stored object may merely be inactive; clearing it keeps it from becoming selected
        // again later.
        if (!obj) _selected = {};
        return;
    }
    _selecting = true;
    // Stored before the callbacks, so OnDeselect already sees the new selection.
    _selected = Ref(obj);
    EventSystem::Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    EventSystem::Execute<ISelectHandler>(obj, [](ISelectHandler& h) { h.OnSelect(); });
    _selecting = false;
}

// Raycasts afresh at the last position, so interface changes made since the last event count.
bool InputModule::pointerOverUI() const { return _pointerSeen && HitAt(_pointer) != nullptr; }

}  // namespace engine
