/*
 * Runs one cook at a time on the ingredients collected in _cookingSweet. TryCook looks the
 * contents up and either reports a failure and empties the boiler, or records the sweet and starts
 * the Cook routine. Cook waits for the presenter's show, announces the result and empties the
 * boiler, and _cooking marks the time in between.
 */
#include "game/minigames/cooking/Boiler.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "game/minigames/cooking/CookingPresenter.h"
#include "game/minigames/cooking/KitchenSound.h"
#include "game/minigames/cooking/Recipe.h"
#include "game/minigames/cooking/RecipeFinder.h"
#include "game/progress/SaveStore.h"
#include "game/scales/TextNotification.h"

namespace Cooking {

void Boiler::Awake() { Refresh(); }

void Boiler::AddIngredient(Ingredient* ingredient) { _cookingSweet.AddIngredient(ingredient); }

void Boiler::RemoveIngredient(Ingredient* ingredient) {
    _cookingSweet.RemoveIngredient(ingredient);
    engine::LogInfo("Ingredients left - " + std::to_string(_cookingSweet.Ingredients().size()));
}

void Boiler::Refresh() { _cookingSweet = CookingSweet{}; }

void Boiler::TryCook() {
    // A missing finder counts as no recipe, so past the failure branch the pointer can be used
    // unchecked.
    const bool exists = _recipeFinder && _recipeFinder->IsExist(_cookingSweet.Ingredients());
    // A press during a cook is ignored whatever the boiler holds, so it neither reports a failure
    // nor empties it.
    if (_cooking) return;
    if (!exists) {
        if (_textNotification) _textNotification->ShowNegative(RussianText() ? kNoRecipeRus : kNoRecipeEng);
        if (_cookingPresenter) _cookingPresenter->OnCookingFailed();
        Failed.Invoke();
        Refresh();
        return;
    }
    const Recipes::Recipe* recipe = _recipeFinder->FindExist(_cookingSweet.Ingredients());
    // Recorded before the show, so leaving halfway keeps the sweet and listeners of Cooked already
    // find its key set.
    SaveStore::SetInt(recipe->CandyPPID(), 1);
    _cooking = StartRoutine(Cook(recipe));
}

engine::Routine Boiler::Cook(const Recipes::Recipe* recipe) {
    if (_cookingPresenter) {
        _cookingPresenter->StartCooking(*recipe);
        co_await engine::WaitUntil{[this] { return _cookingPresenter->IsCookingEnded(); }};
    } else {
        // Suspending at least once lets TryCook store the handle before the end of this routine
        // clears it.
        co_await engine::NextFrame{};
    }
    // Fired before Refresh and before the handle is cleared: listeners can still read the
    // contents, and a TryCook from one of them is refused.
    Cooked.Invoke();
    Refresh();
    _cooking = {};
}

Boiler* Boiler::FindInScene() {
    engine::Engine* e = engine::Engine::Current();
    if (!e) return nullptr;
    for (auto& root : e->scene().roots())
        if (Boiler* b = root->GetComponentInChildren<Boiler>(true)) return b;
    return nullptr;
}

void Boiler::Bind(engine::ClassBinder<Boiler>& b) {
    b.field("_distanceToAdd", &Boiler::_distanceToAdd);
    b.field("_recipeFinder", &Boiler::_recipeFinder);
    b.field("_textNotification", &Boiler::_textNotification);
    b.field("_cookingPresenter", &Boiler::_cookingPresenter);
    b.method("TryCook", &Boiler::TryCook);
    b.method("Refresh", &Boiler::Refresh);
    b.validate([](const Boiler& boiler, engine::ValidationReport& r) {
        // The negated comparison also reports NaN, which a test for <= 0 would let through.
        if (!(boiler._distanceToAdd > 0)) r.Add("_distanceToAdd", "must be above 0: nothing could be dropped in");
        if (!boiler._recipeFinder) r.Add("_recipeFinder", "no recipe finder: every cook fails");
    });
}

}  // namespace Cooking
ENGINE_REGISTER_COMPONENT(Cooking::Boiler);
