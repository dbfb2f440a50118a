/*
 * Writes the Russian or English text, as LocalisedText picks it, to the Text on the label's own
 * object. Awake() does this at creation and again on a language switch, looking the Text up each
 * time instead of keeping a pointer.
 */
#include "game/progress/MenuLabel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/ui/Text.h"
#include "game/story/dialogue/LocalisedText.h"

const std::string& MenuLabel::Current() const { return LocalisedText::Pick(ru, en); }

void MenuLabel::Awake() {
    // An object without a Text is passed over here; the load check in Bind() reports it.
    if (auto* text = gameObject().GetComponent<engine::Text>()) text->text(Current());
}

void MenuLabel::Bind(engine::ClassBinder<MenuLabel>& b) {
    b.field("ru", &MenuLabel::ru)
        .field("en", &MenuLabel::en)
        // Created after the menu, which writes the language on a first start.
        .order(10)
        .checkOnLoad([](const MenuLabel& l, engine::ValidationReport& r) {
            if (!l.gameObject().GetComponent<engine::Text>()) r.Add("", "needs a Text on its object");
        })
        .validate([](const MenuLabel& l, engine::ValidationReport& r) {
            if (l.ru.empty()) r.Add("ru", "the Russian text is missing");
            if (l.en.empty()) r.Add("en", "the English text is missing");
        });
}
ENGINE_REGISTER_COMPONENT(MenuLabel);
