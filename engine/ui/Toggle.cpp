/*
 * Holds an on/off value, and routes clicks and setters through Set, which applies the group's
 * rule, updates the checkmark and raises the event. The toggle is listed in its group only while
 * enabled, with _registered recording that. The group pointer is not owned, so _groupLife is
 * checked before the pointer is used.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

ToggleGroup* Toggle::liveGroup() const {
    if (!_group || _groupLife.expired() || !_group->isActiveAndEnabled()) return nullptr;
    return _group;
}

void Toggle::Set(bool value, bool notify) {
    if (value == _isOn) return;
    ToggleGroup* g = _registered ? liveGroup() : nullptr;
    // Turning off is refused, with no event, when no other toggle in the group is on.
    if (!value && g && !g->allowSwitchOff) {
        bool otherOn = false;
        for (Toggle* t : g->toggles()) otherOn |= t != this && t->_isOn;
        if (!otherOn) return;  // the group keeps one on
    }
    // The value is stored before the group is told, because the others turning off run this same
    // check and must find this toggle on.
    _isOn = value;
    ShowGraphic(graphic, _isOn);
    if (_isOn && g) g->NotifyToggleOn(this, notify);
    if (notify) onValueChanged.Invoke(_isOn);
}

void Toggle::SetGroup(ToggleGroup* g) {
    if (_registered) {
        if (ToggleGroup* old = _groupLife.expired() ? nullptr : _group) old->Unregister(this);
        _registered = false;
    }
    _group = g;
    _groupLife = g ? g->lifeToken() : std::weak_ptr<void>();
    if (g && isActiveAndEnabled()) {
        g->Register(this);
        _registered = true;
        // A toggle that joins while on wins: the toggles already on in the group are turned off,
        // with events.
        if (_isOn && g->isActiveAndEnabled()) g->NotifyToggleOn(this, true);
    }
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) isOn(!_isOn);
}

void Toggle::Awake() {
    Selectable::Awake();
    // Scene data fills _group directly, not through SetGroup, so the life token is taken here,
    // before OnEnable tests it.
    if (_group) _groupLife = _group->lifeToken();
    ShowGraphic(graphic, _isOn);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (_group && !_groupLife.expired() && !_registered) {
        _group->Register(this);
        _registered = true;
    }
}

void Toggle::OnDisable() {
    if (_registered && !_groupLife.expired()) _group->Unregister(this);
    _registered = false;
    Selectable::OnDisable();
}

void Toggle::Bind(ClassBinder<Toggle>& b) {
    b.base<Selectable>()
        .field("isOn", &Toggle::_isOn)
        .field("graphic", &Toggle::graphic)
        .field("group", &Toggle::_group)
        .field("onValueChanged", &Toggle::onValueChanged)
        .method("SetIsOn", &Toggle::SetIsOn)
        .method("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify);
}
ENGINE_REGISTER_COMPONENT(Toggle);

}  // namespace engine
