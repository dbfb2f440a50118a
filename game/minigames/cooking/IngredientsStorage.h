#pragma once
#include <memory>
#include <vector>

#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace Cooking {
class Boiler;
class Ingredient;
class IngredientPresenter;

// The shelf: shows a slot for every unlocked ingredient and puts ingredients into the boiler.
class IngredientsStorage : public engine::Component {
public:
    Boiler* _boiler = nullptr;
    std::vector<Ingredient*> _ingredients;
    std::vector<IngredientPresenter*> _ingredientPresenters;  // slot i shows ingredient i
    engine::AudioSource* _audioSource = nullptr;

    Boiler* boiler() const { return _boiler; }
    // In when the position lies within the boiler's reach (x and y only).
    bool TryAddToBoiler(engine::Vec3 position, Ingredient* ingredient, engine::AudioClip* sound);
    void AddToBoiler(Ingredient* ingredient, engine::AudioClip* sound);
    void RemoveFromBoiler(Ingredient* ingredient);
    void LoadIngredients();
    bool IsIngredientUnlocked(const Ingredient* ingredient) const;
    // Every slot available again.
    void RetrieveAll();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    static void Bind(engine::ClassBinder<IngredientsStorage>& b);

private:
    engine::Event<>::Token _onCooked = 0, _onFailed = 0;
    std::weak_ptr<void> _boilerLife;
};

}  // namespace Cooking
