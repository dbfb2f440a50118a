#pragma once
#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/ui/EventHandlers.h"

namespace engine {
class Canvas;
class RectTransform;
}  // namespace engine

namespace Cooking {
class Boiler;

// Carries an ingredient's icon under the finger; near the boiler it tilts as if pouring towards
// it (mirrored on the boiler's left). On release it reports where it was and springs back.
class IngredientDragging : public engine::Component,
                           public engine::IBeginDragHandler,
                           public engine::IDragHandler,
                           public engine::IEndDragHandler {
public:
    Boiler* _boiler = nullptr;       // the scene's boiler when not given
    float _maxAngle = 40;            // degrees; set to 40 when created
    engine::Canvas* _liftCanvas = nullptr;  // optional: enabled while carried, so the icon draws over everything, unclipped

    engine::Event<engine::Vec3> DragEnded;

    // The pointer's screen position on the plane of the rectangle, in the world.
    static engine::Vec3 GetPointerWorldPosition(const engine::RectTransform& rect, const engine::PointerEventData& e);
    void FlipX(float sign);

    void OnBeginDrag(const engine::PointerEventData& e) override;
    void OnDrag(const engine::PointerEventData& e) override;
    void OnEndDrag(const engine::PointerEventData& e) override;

    engine::Vec2 defaultPosition() const { return _defaultPosition; }

    void Awake() override;
    void OnDisable() override;
    static void Bind(engine::ClassBinder<IngredientDragging>& b);

private:
    void PutBack();

    engine::RectTransform* _transform = nullptr;
    engine::Vec2 _defaultPosition{0, 0};
    engine::Vec3 _boilerPosition{0, 0, 0};
    bool _carried = false;
};

}  // namespace Cooking
