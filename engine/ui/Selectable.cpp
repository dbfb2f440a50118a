/*
 * Tints a widget's graphic to match its interaction state. Pointer handlers and the interactable
 * setter change flags and then call RefreshTint, which asks state() for the current state and
 * writes base colour times tint into the graphic. LateUpdate repeats the call each frame, and
 * OnDisable clears the pointer flags and puts the base colour back.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
bool Same(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

}  // namespace

void Selectable::interactable(bool value) {
    if (_interactable == value) return;
    _interactable = value;
    RefreshTint();
}

// Walks from this object up through its parents, so one enabled CanvasGroup with interactable off
// anywhere above blocks the widget. Destroyed and disabled groups are skipped.
bool Selectable::IsInteractable() const {
    if (!_interactable) return false;
    for (const GameObject* o = &gameObject(); o; o = o->parent())
        for (auto& c : o->components())
            if (auto* g = ComponentCast<CanvasGroup>::Of(c.get()); g && !c->state().destroyed && g->enabled() && !g->interactable)
                return false;
    return true;
}

Selectable::State Selectable::state() const {
    if (!IsInteractable()) return State::Disabled;
    // Both flags are needed: dragging off the widget while holding gives Normal, and dragging back
    // gives Pressed again without a new press.
    if (_pointerDown && _pointerInside) return State::Pressed;
    return State::Normal;
}

void Selectable::OnPointerDown(const PointerEventData&) {
    _pointerDown = true;
    RefreshTint();
}

void Selectable::OnPointerUp(const PointerEventData&) {
    _pointerDown = false;
    RefreshTint();
}

void Selectable::OnPointerEnter(const PointerEventData&) {
    _pointerInside = true;
    RefreshTint();
}

void Selectable::OnPointerExit(const PointerEventData&) {
    _pointerInside = false;
    RefreshTint();
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = gameObject().GetComponent<Graphic>();
}

void Selectable::OnEnable() { RefreshTint(true); }

void Selectable::OnDisable() {
    _pointerDown = _pointerInside = false;
    // Restores the base only if the graphic still carries the tint written here; a colour set by
    // other code stays.
    if (targetGraphic && _tinted && Same(targetGraphic->color, _applied)) targetGraphic->color = _base;
    _tinted = false;
}

// Catches canvas-group changes, which raise no event.
void Selectable::LateUpdate() { RefreshTint(); }

void Selectable::RefreshTint(bool force) {
    if (!targetGraphic) return;
    State s = state();
    if (_tinted && s == _shown && !force) return;
    // The graphic's colour is taken as the base only when it isn't our own tint. With base red 1
    // and a pressed tint of 0.78, the graphic shows 0.78; on release it equals _applied, so the
    // base stays 1 and tints don't multiply up.
    if (!_tinted || !Same(targetGraphic->color, _applied)) _base = targetGraphic->color;
    Color tint = s == State::Disabled ? disabledColor : s == State::Pressed ? pressedColor : normalColor;
    _applied = Multiply(_base, tint);
    targetGraphic->color = _applied;
    _tinted = true;
    _shown = s;
}

void Selectable::ShowGraphic(Graphic* g, bool visible) const {
    if (!g) return;
    GameObject& go = g->gameObject();
    for (const GameObject* o = &gameObject(); o; o = o->parent())
        if (o == &go) {
            // Deactivating this object or a parent would switch off the widget as well, so only
            // the graphic component is toggled.
            g->enabled(visible);
            return;
        }
    go.SetActive(visible);
}

void Selectable::Bind(ClassBinder<Selectable>& b) {
    b.field("interactable", &Selectable::_interactable)
        .field("targetGraphic", &Selectable::targetGraphic)
        .field("normalColor", &Selectable::normalColor)
        .field("pressedColor", &Selectable::pressedColor)
        .field("disabledColor", &Selectable::disabledColor)
        .method("SetInteractable", static_cast<void (Selectable::*)(bool)>(&Selectable::interactable));
}
ENGINE_REGISTER_COMPONENT(Selectable);

}  // namespace engine
