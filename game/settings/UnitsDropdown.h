#pragma once
#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"
#include "game/settings/LanguageFollower.h"

namespace engine {
class Dropdown;
class GameObject;
class Transform;
}  // namespace engine

// The weight units of English play: option 0 kilograms, 1 pounds ("MeasuringSystem").
class UnitsDropdown : public engine::Component, public ILanguageFollower {
public:
    engine::Dropdown* _dropdown = nullptr;
    // Shown only while the language is English (optional).
    engine::GameObject* _englishOnly = nullptr;

    // Bound to the dropdown's change.
    void SetValue(int value);

    void LanguageChanged() override;
    void Awake() override;
    static void Bind(engine::ClassBinder<UnitsDropdown>& b);
};

// Asks an English player once which units to weigh in.
class UnitsPopUp : public engine::Component {
public:
    engine::GameObject* _background = nullptr;
    engine::Transform* _window = nullptr;
    static constexpr float kOpenSeconds = 0.5f;

    // Opens only while no units were chosen and the language is English.
    void TryToOpen();
    void OpenWindow();
    void SelectKillograms();
    void SelectPounds();
    void Close();

    static void Bind(engine::ClassBinder<UnitsPopUp>& b);
};

// Writes "MeasuringSystem" and redraws the weight labels in the new units.
void SetMeasuringSystem(int value);
