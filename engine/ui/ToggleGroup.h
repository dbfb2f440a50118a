#pragma once
#include <vector>

#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"

namespace engine {

class Toggle;

// Keeps at most one of its enabled toggles on. At Start it fixes scene data with several on
// (the first stays on) or, without allowSwitchOff, none on (the first is turned on), silently.
class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    Toggle* ActiveToggle() const;
    void SetAllTogglesOff();
    const std::vector<Toggle*>& toggles() const { return _toggles; }

    static void Bind(ClassBinder<ToggleGroup>& b);

protected:
    void Start() override;

private:
    friend class Toggle;
    void Register(Toggle* t);
    void Unregister(Toggle* t);
    void NotifyToggleOn(Toggle* on, bool notify);

    std::vector<Toggle*> _toggles;
};

}  // namespace engine
