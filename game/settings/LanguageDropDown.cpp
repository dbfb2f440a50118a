/*
 * Ties the dropdown to the language setting in both directions: a choice goes to LanguageSwitch,
 * which calls LanguageChanged back to show the stored language.
 */
#include "game/settings/LanguageDropDown.h"

#include "engine/core/Registry.h"
#include "engine/ui/Dropdown.h"
#include "game/settings/LanguageSwitch.h"
#include "game/story/dialogue/LocalisedText.h"

void LanguageDropDown::Awake() { LanguageChanged(); }

void LanguageDropDown::LanguageChanged() {
    // Set without notifying, or showing the language would count as a new choice and call
    // SetLanguge again.
    if (Language) Language->SetValueWithoutNotify(LocalisedText::IsRussian() ? 1 : 0);
}

void LanguageDropDown::SetLanguge(int Lang) {
    // Any option other than 1 counts as 0, English.
    const int language = Lang == 1 ? 1 : 0;
    if (language == LocalisedText::Language()) return;
    LanguageSwitch::SetLanguage(language);
}

void LanguageDropDown::Bind(engine::ClassBinder<LanguageDropDown>& b) {
    b.field("Language", &LanguageDropDown::Language);
    b.method("SetLanguge", &LanguageDropDown::SetLanguge);
    b.validate([](const LanguageDropDown& d, engine::ValidationReport& r) {
        if (!d.Language) r.Add("Language", "needs the dropdown");
    });
}
ENGINE_REGISTER_COMPONENT(LanguageDropDown);
