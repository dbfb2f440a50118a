#pragma once
#include <memory>

#include "engine/core/BoundEvent.h"
#include "engine/ui/Selectable.h"

namespace engine {

class ToggleGroup;

// An on/off switch flipped by a click. graphic (a checkmark on a child object) is shown while
// on. In a ToggleGroup, turning one on turns the others off, and without allowSwitchOff the last
// one on cannot be turned off.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    bool isOn() const { return _isOn; }
    void isOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }

    Graphic* graphic = nullptr;
    ToggleGroup* group() const { return _group; }
    void SetGroup(ToggleGroup* g);
    BoundEventT<bool> onValueChanged;

    void OnPointerClick(const PointerEventData& e) override;
    static void Bind(ClassBinder<Toggle>& b);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    ToggleGroup* liveGroup() const;
    void SetIsOn(bool value) { isOn(value); }

    bool _isOn = false;
    ToggleGroup* _group = nullptr;  // scene field "group"
    std::weak_ptr<void> _groupLife;
    bool _registered = false;
};

}  // namespace engine
