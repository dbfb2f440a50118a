/*
 * Keeps the choice of weight units under "MeasuringSystem" and offers two ways to change it, a
 * dropdown and a pop-up. Both end in SetMeasuringSystem, which stores the number and then sends
 * word through LanguageSwitch. The dropdown reads the key back on Awake and at a language switch.
 */
#include "game/settings/UnitsDropdown.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Dropdown.h"
#include "game/progress/SaveStore.h"
#include "game/settings/LanguageSwitch.h"
#include "game/story/dialogue/LocalisedText.h"

void SetMeasuringSystem(int value) {
    // Stored before the call below, so that whoever redraws on it reads the new units.
    SaveStore::SetInt("MeasuringSystem", value);
    LanguageSwitch::UnitsChanged();
}

void UnitsDropdown::Awake() { LanguageChanged(); }

void UnitsDropdown::LanguageChanged() {
    // With a notification the dropdown would call SetValue and write the key by merely being
    // drawn, and TryToOpen would then take the units as chosen.
    if (_dropdown) _dropdown->SetValueWithoutNotify(SaveStore::GetInt("MeasuringSystem"));
    if (_englishOnly) _englishOnly->SetActive(!LocalisedText::IsRussian());
}

void UnitsDropdown::SetValue(int value) { SetMeasuringSystem(value); }

void UnitsDropdown::Bind(engine::ClassBinder<UnitsDropdown>& b) {
    b.field("_dropdown", &UnitsDropdown::_dropdown);
    b.field("_englishOnly", &UnitsDropdown::_englishOnly);
    b.method("SetValue", &UnitsDropdown::SetValue);
    b.validate([](const UnitsDropdown& d, engine::ValidationReport& r) {
        if (!d._dropdown) r.Add("_dropdown", "needs the dropdown");
    });
}
ENGINE_REGISTER_COMPONENT(UnitsDropdown);

void UnitsPopUp::TryToOpen() {
    // Tests for the key and not its value, since 0 is a real choice, kilograms.
    if (!SaveStore::HasKey("MeasuringSystem") && LocalisedText::Language() == 0) OpenWindow();
}

void UnitsPopUp::OpenWindow() {
    if (_background) _background->SetActive(true);
    if (_window) {
        _window->gameObject().SetActive(true);
        // Starts from nothing so that the tween has a visible growth to 1.
        _window->localScale({0, 0, 0});
        engine::Tweens::Scale(_window, 1, kOpenSeconds);
    }
}

void UnitsPopUp::SelectKillograms() { SetMeasuringSystem(0); }
void UnitsPopUp::SelectPounds() { SetMeasuringSystem(1); }

void UnitsPopUp::Close() {
    if (_background) _background->SetActive(false);
    if (_window) _window->gameObject().SetActive(false);
}

void UnitsPopUp::Bind(engine::ClassBinder<UnitsPopUp>& b) {
    b.field("_background", &UnitsPopUp::_background);
    b.field("_window", &UnitsPopUp::_window);
    b.method("TryToOpen", &UnitsPopUp::TryToOpen);
    b.method("OpenWindow", &UnitsPopUp::OpenWindow);
    b.method("SelectKillograms", &UnitsPopUp::SelectKillograms);
    b.method("SelectPounds", &UnitsPopUp::SelectPounds);
    b.method("Close", &UnitsPopUp::Close);
}
ENGINE_REGISTER_COMPONENT(UnitsPopUp);
