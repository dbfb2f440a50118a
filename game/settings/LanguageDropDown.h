#pragma once
#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"
#include "game/settings/LanguageFollower.h"

namespace engine {
class Dropdown;
}

// The language choice: option 0 English, 1 Russian.
class LanguageDropDown : public engine::Component, public ILanguageFollower {
public:
    engine::Dropdown* Language = nullptr;

    // Bound to the dropdown's change: stores the language and redraws every live text in it.
    void SetLanguge(int Lang);

    void LanguageChanged() override;
    void Awake() override;
    static void Bind(engine::ClassBinder<LanguageDropDown>& b);
};
