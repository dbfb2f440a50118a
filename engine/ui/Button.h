#pragma once
#include "engine/core/BoundEvent.h"
#include "engine/ui/Selectable.h"

namespace engine {

// Raises onClick when pressed and released over it while interactable. A non-interactable
// button still takes the press (nothing behind it gets it) but never clicks.
class Button : public Selectable, public IPointerClickHandler {
public:
    BoundEvent onClick;

    void OnPointerClick(const PointerEventData& e) override;
    static void Bind(ClassBinder<Button>& b);
};

}  // namespace engine
