/*
 * Moves an ingredient's icon with the pointer and tilts it near the boiler. Awake records the home
 * position, OnDrag places the icon, and OnEndDrag reports the drop point and sends it home through
 * PutBack. OnDisable uses the same PutBack for a drag that was cut short.
 */
#include "game/minigames/cooking/IngredientDragging.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/input/CanvasMapping.h"
#include "engine/ui/Canvas.h"
#include "game/minigames/cooking/Boiler.h"

namespace Cooking {

void IngredientDragging::Awake() {
    _transform = gameObject().rectTransform();
    if (_transform) _defaultPosition = _transform->anchoredPosition;
    if (!_boiler) _boiler = Boiler::FindInScene();
    // Read once; the distance test in OnDrag keeps using this value, so it relies on the boiler
    // staying where it is.
    if (_boiler) _boilerPosition = _boiler->transform().position();
    _maxAngle = 40;
}

engine::Vec3 IngredientDragging::GetPointerWorldPosition(const engine::RectTransform& rect, const engine::PointerEventData& e) {
    return engine::CanvasMapping::ScreenToWorldOnPlane(rect, e.position);
}

void IngredientDragging::FlipX(float sign) {
    if (_transform) _transform->localScale({sign, 1, 1});
}

void IngredientDragging::OnBeginDrag(const engine::PointerEventData&) {
    _carried = true;
    if (_liftCanvas) _liftCanvas->enabled(true);
}

void IngredientDragging::OnDrag(const engine::PointerEventData& e) {
    if (!_transform) return;
    _transform->position(GetPointerWorldPosition(*_transform, e));
    const engine::Vec3 p = _transform->position();
    // Depth is left out, so only the distance in x and y counts.
    const engine::Vec2 d{p.x - _boilerPosition.x, p.y - _boilerPosition.y};
    if (_boiler && d.Length() < _boiler->DistanceToAdd()) {
        // With the boiler at x 0 and a reach of 2, an icon at x -1 on the same height gets sign
        // -1: turned by -40 degrees and mirrored. Exactly above the boiler counts as right.
        const float sign = p.x >= _boiler->transform().position().x ? 1.0f : -1.0f;
        _transform->localRotation(sign * _maxAngle);
        FlipX(sign);
    } else {
        _transform->localRotation(0);
    }
}

void IngredientDragging::OnEndDrag(const engine::PointerEventData&) {
    if (!_transform) return;
    const engine::Vec3 at = _transform->position();
    // Listeners get the drop point before the icon goes home. One of them may disable this
    // component, and PutBack can then run twice; it assigns fixed values, so the repeat changes
    // nothing.
    DragEnded.Invoke(at);
    PutBack();
}

void IngredientDragging::OnDisable() {
    // DragEnded does not fire here, so an interrupted drag adds nothing to the boiler.
    if (_carried) PutBack();
}

void IngredientDragging::PutBack() {
    _carried = false;
    if (_liftCanvas) _liftCanvas->enabled(false);
    if (!_transform) return;
    _transform->anchoredPosition = _defaultPosition;
    _transform->localScale({1, 1, 1});
    _transform->localRotation(0);
}

void IngredientDragging::Bind(engine::ClassBinder<IngredientDragging>& b) {
    b.field("_boiler", &IngredientDragging::_boiler);
    b.field("_maxAngle", &IngredientDragging::_maxAngle);
    b.field("_liftCanvas", &IngredientDragging::_liftCanvas);
}

}  // namespace Cooking
ENGINE_REGISTER_COMPONENT(Cooking::IngredientDragging);
