#pragma once
#include <memory>
#include <vector>

#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace engine {
class AudioClip;
class Image;
}  // namespace engine

namespace Cooking {
class Ingredient;
class IngredientDragging;
class IngredientsStorage;

// One slot of the shelf: available (draggable, opaque) or used (in the boiler, half transparent).
class IngredientPresenter : public engine::Component {
public:
    engine::Image* _icon = nullptr;
    IngredientDragging* _dragging = nullptr;
    std::vector<engine::AudioClip*> _additionSounds;

    engine::AudioClip* _randomAdditionSound() const;
    Ingredient* ingredient() const { return _ingredient; }
    bool isUsed() const { return _isUsed; }

    void Initialize(IngredientsStorage* storage, Ingredient* ingredient);
    void Activate();
    void Deactivate();
    // Bound to the slot's button: puts the ingredient in, or takes it back out.
    void OnClick();
    void OnDragEnded(engine::Vec3 position);
    void Retrieve() { Activate(); }
    void SetTransparent(float opacity);

    void OnEnable() override;
    void OnDisable() override;
    static void Bind(engine::ClassBinder<IngredientPresenter>& b);

private:
    Ingredient* _ingredient = nullptr;
    IngredientsStorage* _storage = nullptr;
    bool _isUsed = false;
    engine::Event<engine::Vec3>::Token _onDragEnded = 0;
    std::weak_ptr<void> _draggingLife;
};

}  // namespace Cooking
