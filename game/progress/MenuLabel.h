#pragma once
#include <string>

#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"
#include "game/settings/LanguageFollower.h"

// A label of the menu and the waiting scenes in both languages: when created, sets the Text on
// its object to `ru` or `en` by the stored "Language" (LocalisedText).
class MenuLabel : public engine::Component, public ILanguageFollower {
public:
    std::string ru;
    std::string en;

    // The text for the stored language.
    const std::string& Current() const;
    // Writes the text again after a language switch.
    void LanguageChanged() override { Awake(); }

    static void Bind(engine::ClassBinder<MenuLabel>& b);

protected:
    void Awake() override;
};
