/*
 * Passes pointer clicks on to onClick while the button is interactable, and registers the
 * component with that field.
 */
#include "engine/ui/Button.h"

#include "engine/core/Registry.h"

namespace engine {

void Button::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) onClick.Invoke();
}

void Button::Bind(ClassBinder<Button>& b) { b.base<Selectable>().field("onClick", &Button::onClick); }
ENGINE_REGISTER_COMPONENT(Button);

}  // namespace engine
