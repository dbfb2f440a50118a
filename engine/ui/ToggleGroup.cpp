/*
 * Keeps the list of enabled toggles that belong to the group and enforces the single choice among
 * them. Toggles add and remove themselves, and a toggle that turns on calls NotifyToggleOn, which
 * switches the others off through their own setters.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/core/Registry.h"
#include "engine/ui/Toggle.h"

namespace engine {

void ToggleGroup::Register(Toggle* t) {
    if (std::find(_toggles.begin(), _toggles.end(), t) == _toggles.end()) _toggles.push_back(t);
}

void ToggleGroup::Unregister(Toggle* t) { _toggles.erase(std::remove(_toggles.begin(), _toggles.end(), t), _toggles.end()); }

void ToggleGroup::NotifyToggleOn(Toggle* on, bool notify) {
    // Works on a copy, since a handler run by a toggle turning off may register or unregister
    // toggles and change _toggles.
    auto list = _toggles;
    for (Toggle* t : list)
        if (t != on && t->isOn()) {
            if (notify) t->isOn(false);
            else t->SetIsOnWithoutNotify(false);
        }
}

bool ToggleGroup::AnyTogglesOn() const { return ActiveToggle() != nullptr; }

Toggle* ToggleGroup::ActiveToggle() const {
    for (Toggle* t : _toggles)
        if (t->isOn()) return t;
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff() {
    bool keep = allowSwitchOff;
    // Toggle::Set would refuse to turn off the last toggle, so the rule is lifted for the loop and
    // restored afterwards.
    allowSwitchOff = true;
    auto list = _toggles;
    for (Toggle* t : list) t->isOn(false);
    allowSwitchOff = keep;
}

void ToggleGroup::Start() {
    Toggle* first = ActiveToggle();
    if (first) {
        NotifyToggleOn(first, false);
    } else if (!allowSwitchOff && !_toggles.empty()) {
        _toggles.front()->SetIsOnWithoutNotify(true);
    }
}

void ToggleGroup::Bind(ClassBinder<ToggleGroup>& b) {
    b.field("allowSwitchOff", &ToggleGroup::allowSwitchOff).method("SetAllTogglesOff", &ToggleGroup::SetAllTogglesOff);
}
ENGINE_REGISTER_COMPONENT(ToggleGroup);

}  // namespace engine
