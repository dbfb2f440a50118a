#pragma once
#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"

namespace engine {
class RectTransform;
}

// Moves an interface element with the finger.
class Draggable : public engine::Component, public engine::IDragHandler {
public:
    engine::RectTransform* rectTransform = nullptr;  // its own when not set

    void OnDrag(const engine::PointerEventData& e) override;

    void Awake() override;
    static void Bind(engine::ClassBinder<Draggable>& b);
};
