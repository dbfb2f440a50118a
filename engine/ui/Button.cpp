#include "engine/ui/Button.h"

namespace engine {

void Button::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) onClick.Invoke();
}

void Button::Bind(ClassBinder<Button>& b) { b.base<Selectable>().field("onClick", &Button::onClick); }
ENGINE_REGISTER_COMPONENT(Button);

}  // namespace engine
