/*
 * Exposes a recipe's data for binding and matches it against a list of ingredients through
 * RecipeChecker.
 */
#include "game/minigames/cooking/Recipe.h"

#include "engine/core/Registry.h"
#include "game/minigames/cooking/Ingredient.h"
#include "game/minigames/cooking/RecipeChecker.h"

namespace Cooking::Recipes {

// Ingredients are compared by pointer and repeats count: {a, a, b} accepts {b, a, a} but refuses
// {a, b, b}.
bool Recipe::IsIngredientsRelevant(const std::vector<Ingredient*>& list) const { return RecipeChecker{}.IsEquals(_ingridients, list); }

void Recipe::Bind(engine::ClassBinder<Recipe>& b) {
    b.field("_name", &Recipe::_name);
    b.field("_nameRus", &Recipe::_nameRus);
    b.field("_candyPPID", &Recipe::_candyPPID);
    b.field("_preview", &Recipe::_preview);
    b.field("_ingridients", &Recipe::_ingridients);
}

}  // namespace Cooking::Recipes
ENGINE_REGISTER_TYPE(Cooking::Recipes::Recipe);
