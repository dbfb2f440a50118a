/*
 * Writes one message to a label and its shadow, then starts the animator state that displays it.
 * The positive and negative variants recolour the label first and go through the same Show, while
 * a plain Show keeps whatever colour was set last.
 */
#include "game/scales/TextNotification.h"

#include "engine/anim/Animator.h"
#include "engine/core/Registry.h"
#include "engine/ui/Text.h"

namespace IngameNotifiactions {

void TextNotification::Show(const std::string& message) {
    // Each part is optional: a missing one is skipped and the others still work.
    if (_label) _label->text(message);
    if (_shadow) _shadow->text(message);
    if (_animator) _animator->Play("Show");
}

void TextNotification::ShowPositive(const std::string& message) {
    ChangeColor(_positiveColor);
    Show(message);
}

void TextNotification::ShowNegative(const std::string& message) {
    ChangeColor(_negativeColor);
    Show(message);
}

void TextNotification::ChangeColor(engine::Color color) {
    // The shadow is left in its own colour.
    if (_label) _label->color = color;
}

void TextNotification::Bind(engine::ClassBinder<TextNotification>& b) {
    b.field("_animator", &TextNotification::_animator);
    b.field("_label", &TextNotification::_label);
    b.field("_shadow", &TextNotification::_shadow);
    b.field("_positiveColor", &TextNotification::_positiveColor);
    b.field("_negativeColor", &TextNotification::_negativeColor);
    b.method("ShowPositive", &TextNotification::ShowPositive);
    b.method("ShowNegative", &TextNotification::ShowNegative);
    b.method("Show", &TextNotification::Show);
}

}  // namespace IngameNotifiactions
ENGINE_REGISTER_COMPONENT(IngameNotifiactions::TextNotification);
