/*
 * Fills the kitchen shelf with the unlocked ingredients and passes them in and out of the boiler.
 * Slots and ingredients are paired by index: loading turns on the slot of an unlocked ingredient
 * and hands it this storage, through which the slot can reach the boiler. While enabled, the shelf
 * listens to the boiler's Cooked and Failed events, and either one activates the slots again.
 * Unlock state is read from the save store on each load, so an ingredient opened later shows up
 * once LoadIngredients runs again.
 */
#include "game/minigames/cooking/IngredientsStorage.h"

#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "game/minigames/cooking/Boiler.h"
#include "game/minigames/cooking/Ingredient.h"
#include "game/minigames/cooking/IngredientPresenter.h"
#include "game/minigames/cooking/KitchenSound.h"
#include "game/progress/SaveStore.h"
#include "game/settings/DevPanel.h"

namespace Cooking {

void IngredientsStorage::Start() { LoadIngredients(); }

void IngredientsStorage::OnEnable() {
    // The developer panel's unlock shows its ingredients here at once.
    DevPanel::UnlockIngredientsHook = [this, life = lifeToken()] {
        // The hook is stored outside this component, so the token is tested before `this` is
        // touched.
        if (!life.expired()) LoadIngredients();
    };
    if (!_boiler) return;
    // Kept so that OnDisable can tell whether the boiler still exists before it touches its
    // events.
    _boilerLife = _boiler->lifeToken();
    _onCooked = _boiler->Cooked += [this] { RetrieveAll(); };
    _onFailed = _boiler->Failed += [this] { RetrieveAll(); };
}

void IngredientsStorage::OnDisable() {
    DevPanel::UnlockIngredientsHook = nullptr;
    // A raw pointer does not turn null when its object dies; the expired token is what reveals a
    // boiler destroyed first.
    if (!_boiler || _boilerLife.expired()) return;
    _boiler->Cooked -= _onCooked;
    _boiler->Failed -= _onFailed;
}

bool IngredientsStorage::TryAddToBoiler(engine::Vec3 position, Ingredient* ingredient, engine::AudioClip* sound) {
    if (!_boiler) return false;
    const engine::Vec3 b = _boiler->transform().position();
    const engine::Vec2 d{position.x - b.x, position.y - b.y};
    // The limit itself is outside: with a reach of 5, an offset of (3, 4) has length 5 and is
    // refused. The caller learns from false that nothing was added and no sound was played.
    if (!(d.Length() < _boiler->DistanceToAdd())) return false;
    AddToBoiler(ingredient, sound);
    return true;
}

void IngredientsStorage::AddToBoiler(Ingredient* ingredient, engine::AudioClip* sound) {
    PlayEffect(_audioSource, sound);
    if (_boiler) _boiler->AddIngredient(ingredient);
}

void IngredientsStorage::RemoveFromBoiler(Ingredient* ingredient) {
    if (_boiler) _boiler->RemoveIngredient(ingredient);
}

bool IngredientsStorage::IsIngredientUnlocked(const Ingredient* ingredient) const {
    // A key that was never stored reads as 0, so an ingredient starts locked; a null one counts as
    // locked too.
    return ingredient && SaveStore::GetInt(ingredient->UnlockKey(), 0) != 0;
}

void IngredientsStorage::LoadIngredients() {
    // Stops at the shorter list: with 5 ingredients and 4 slots, the fifth ingredient gets no
    // slot.
    for (std::size_t i = 0; i < _ingredients.size() && i < _ingredientPresenters.size(); ++i) {
        IngredientPresenter* p = _ingredientPresenters[i];
        // The slot of a locked ingredient is skipped, not hidden, so it keeps whatever active
        // state it had.
        if (!p || !IsIngredientUnlocked(_ingredients[i])) continue;
        p->gameObject().SetActive(true);
        p->Initialize(this, _ingredients[i]);
    }
}

void IngredientsStorage::RetrieveAll() {
    for (IngredientPresenter* p : _ingredientPresenters)
        if (p) p->Activate();
}

void IngredientsStorage::Bind(engine::ClassBinder<IngredientsStorage>& b) {
    b.field("_boiler", &IngredientsStorage::_boiler);
    b.field("_ingredients", &IngredientsStorage::_ingredients);
    b.field("_ingredientPresenters", &IngredientsStorage::_ingredientPresenters);
    b.field("_audioSource", &IngredientsStorage::_audioSource);
    b.method("RetrieveAll", &IngredientsStorage::RetrieveAll);
    b.validate([](const IngredientsStorage& s, engine::ValidationReport& r) {
        if (!s._boiler) r.Add("_boiler", "no boiler to put the ingredients in");
        if (s._ingredients.size() != s._ingredientPresenters.size())
            r.Add("_ingredientPresenters", std::to_string(s._ingredientPresenters.size()) + " slots for " +
                                               std::to_string(s._ingredients.size()) + " ingredients (one slot each)");
        std::set<std::string> names;
        // insert() reports false in `second` when the name is already in the set, which marks the
        // later of two equal names.
        for (const Ingredient* i : s._ingredients)
            if (i && !names.insert(i->NameEng()).second) r.Add("_ingredients", "two ingredients are called '" + i->NameEng() + "' (one unlock key)");
    });
}

}  // namespace Cooking
ENGINE_REGISTER_COMPONENT(Cooking::IngredientsStorage);
