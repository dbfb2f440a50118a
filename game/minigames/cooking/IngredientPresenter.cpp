/*
 * Keeps an ingredient's icon in step with whether it has been put into the boiler. A click toggles
 * between adding and taking back, while a drop reported by IngredientDragging can only add. Both
 * go through the storage given to Initialize, and until that has run they do nothing. _isUsed, the
 * faded icon and the disabled dragging change together in Activate and Deactivate.
 */
#include "game/minigames/cooking/IngredientPresenter.h"

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/ui/Image.h"
#include "game/minigames/cooking/Boiler.h"
#include "game/minigames/cooking/IngredientDragging.h"
#include "game/minigames/cooking/IngredientsStorage.h"

namespace Cooking {

engine::AudioClip* IngredientPresenter::_randomAdditionSound() const {
    if (_additionSounds.empty()) return nullptr;
    // Relies on Range leaving out its upper bound: three sounds need an index from 0 to 2.
    return _additionSounds[engine::Random::Range(0, static_cast<int>(_additionSounds.size()))];
}

void IngredientPresenter::Initialize(IngredientsStorage* storage, Ingredient* ingredient) {
    _storage = storage;
    _ingredient = ingredient;
}

void IngredientPresenter::Activate() {
    if (_dragging) _dragging->enabled(true);
    SetTransparent(1);
    _isUsed = false;
}

void IngredientPresenter::Deactivate() {
    // A used ingredient cannot be dragged in a second time; a click is the way to take it back.
    if (_dragging) _dragging->enabled(false);
    SetTransparent(0.5f);
    _isUsed = true;
}

void IngredientPresenter::OnClick() {
    if (!_storage || !_ingredient) return;
    if (_isUsed) {
        Activate();
        // The icon becomes available again even when the storage has no boiler to remove from.
        if (Boiler* b = _storage->boiler()) b->RemoveIngredient(_ingredient);
    } else {
        Deactivate();
        _storage->AddToBoiler(_ingredient, _randomAdditionSound());
    }
}

void IngredientPresenter::OnDragEnded(engine::Vec3 position) {
    if (!_storage || !_ingredient) return;
    // Only an accepted drop marks the ingredient as used; after a miss it can be dragged again.
    if (_storage->TryAddToBoiler(position, _ingredient, _randomAdditionSound())) Deactivate();
}

void IngredientPresenter::SetTransparent(float opacity) {
    // Changes alpha alone, so the icon keeps its tint.
    if (_icon) _icon->color.a = opacity;
}

void IngredientPresenter::OnEnable() {
    if (!_dragging) return;
    // Taken with the subscription, so OnDisable can tell whether the dragging component still
    // exists before it unsubscribes.
    _draggingLife = _dragging->lifeToken();
    _onDragEnded = _dragging->DragEnded += [this](engine::Vec3 p) { OnDragEnded(p); };
}

void IngredientPresenter::OnDisable() {
    // Pairs with OnEnable; without the removal, each re-enabling would add another listener and
    // one drop would be handled several times.
    if (_dragging && !_draggingLife.expired()) _dragging->DragEnded -= _onDragEnded;
}

void IngredientPresenter::Bind(engine::ClassBinder<IngredientPresenter>& b) {
    b.field("_icon", &IngredientPresenter::_icon);
    b.field("_dragging", &IngredientPresenter::_dragging);
    b.field("_additionSounds", &IngredientPresenter::_additionSounds);
    b.method("OnClick", &IngredientPresenter::OnClick);
    b.method("Activate", &IngredientPresenter::Activate);
    b.method("Deactivate", &IngredientPresenter::Deactivate);
}

}  // namespace Cooking
ENGINE_REGISTER_COMPONENT(Cooking::IngredientPresenter);
