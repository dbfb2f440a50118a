#include "game/scales/Draggable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"

void Draggable::Awake() {
    if (!rectTransform) rectTransform = gameObject().rectTransform();
}

// The movement comes in canvas units, so the element stays under the finger at any screen size.
void Draggable::OnDrag(const engine::PointerEventData& e) {
    if (rectTransform) rectTransform->anchoredPosition += e.canvasDelta;
}

void Draggable::Bind(engine::ClassBinder<Draggable>& b) { b.field("rectTransform", &Draggable::rectTransform); }
ENGINE_REGISTER_COMPONENT(Draggable);
