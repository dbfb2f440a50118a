#include "game/day/EndDayLabel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

void EndDayLabel::Awake() {
    if (auto* text = gameObject().GetComponent<engine::Text>()) text->text(Label.Get());
}

void EndDayLabel::Bind(engine::ClassBinder<EndDayLabel>& b) { b.field("Label", &EndDayLabel::Label); }
ENGINE_REGISTER_COMPONENT(EndDayLabel);
