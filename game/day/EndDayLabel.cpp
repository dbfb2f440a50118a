/*
 * Sets the text of a fixed label once, on Awake, and reports during validation a label that lacks
 * either language.
 */
#include "game/day/EndDayLabel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/ui/Text.h"

void EndDayLabel::Awake() {
    if (auto* text = gameObject().GetComponent<engine::Text>()) text->text(Label.Get());
}

void EndDayLabel::Bind(engine::ClassBinder<EndDayLabel>& b) {
    // Both texts are checked separately, so one report can name both gaps.
    b.field("Label", &EndDayLabel::Label).validate([](const EndDayLabel& l, engine::ValidationReport& r) {
        if (l.Label.Ru.empty()) r.Add("Label.Ru", "the Russian text is missing");
        if (l.Label.En.empty()) r.Add("Label.En", "the English text is missing");
    });
}
ENGINE_REGISTER_COMPONENT(EndDayLabel);
