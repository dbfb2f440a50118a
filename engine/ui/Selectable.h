#pragma once
#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"
#include "engine/render/Color.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class Graphic;

// The base of the interactive widgets: the interactable flag and a colour tint of the target
// graphic by state. The graphic's own colour is kept as the base and multiplied by the tint of
// the state; when something else changes the graphic's colour, that colour becomes the base.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    enum class State { Normal, Pressed, Disabled };

    bool interactable() const { return _interactable; }
    void interactable(bool value);
    // The own flag and every enclosing enabled CanvasGroup's interactable.
    bool IsInteractable() const;

    Graphic* targetGraphic = nullptr;  // defaults to a Graphic on the same object
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // Pressed while the pointer that pressed it is held over it.
    State state() const;
    bool isPointerDown() const { return _pointerDown; }
    bool isPointerInside() const { return _pointerInside; }

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerEnter(const PointerEventData& e) override;
    void OnPointerExit(const PointerEventData& e) override;

    static void Bind(ClassBinder<Selectable>& b);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    void RefreshTint(bool force = false);
    // Shows or hides a widget's part: its object, or the graphic component alone when the
    // graphic sits on this widget's object or above it.
    void ShowGraphic(Graphic* g, bool visible) const;

private:
    bool _interactable = true;
    bool _pointerDown = false;
    bool _pointerInside = false;
    bool _tinted = false;
    State _shown = State::Normal;
    Color _base{}, _applied{};
};

}  // namespace engine
