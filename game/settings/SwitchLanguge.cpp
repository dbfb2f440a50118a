/*
 * Writes one of two strings into the Text beside it, on Awake and again at each language switch.
 * SetText can also put in other words, which last until the next Check.
 */
#include "game/settings/SwitchLanguge.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/ui/Text.h"
#include "game/story/dialogue/LocalisedText.h"

void SwitchLanguge::Awake() {
    // Must come before Check, because SetText drops the string while _text is null.
    _text = gameObject().GetComponent<engine::Text>();
    Check();
}

void SwitchLanguge::Check() { SetText(LocalisedText::Pick(RussianVer, EnglishVer)); }

void SwitchLanguge::SetText(const std::string& s) {
    if (_text) _text->text(s);
}

void SwitchLanguge::Bind(engine::ClassBinder<SwitchLanguge>& b) {
    b.field("EnglishVer", &SwitchLanguge::EnglishVer);
    b.field("RussianVer", &SwitchLanguge::RussianVer);
    b.method("Check", &SwitchLanguge::Check);
    b.method("SetText", &SwitchLanguge::SetText);
    b.validate([](const SwitchLanguge& s, engine::ValidationReport& r) {
        if (s.EnglishVer.empty() != s.RussianVer.empty()) r.Add("EnglishVer", "needs both languages");
    });
}
ENGINE_REGISTER_COMPONENT(SwitchLanguge);
