/*
 * Looks up the recipe for a list of ingredients by asking the book's recipes in order and stopping
 * at the first that matches.
 */
#include "game/minigames/cooking/RecipeFinder.h"

#include "engine/core/Registry.h"
#include "game/minigames/cooking/RecipesBook.h"

namespace Cooking::Recipes {

const Recipe* RecipeFinder::TryFindExist(const std::vector<Ingredient*>& list) const {
    if (!_recipesBook) return nullptr;
    // The result points into the book's own vector, so it must not be kept across a change to that
    // vector.
    for (const Recipe& r : _recipesBook->Recipes())
        if (r.IsIngredientsRelevant(list)) return &r;
    return nullptr;
}

void RecipeFinder::Bind(engine::ClassBinder<RecipeFinder>& b) {
    b.field("_recipesBook", &RecipeFinder::_recipesBook);
    b.validate([](const RecipeFinder& f, engine::ValidationReport& r) {
        if (!f._recipesBook) r.Add("_recipesBook", "no recipe book: nothing can be cooked");
    });
}

}  // namespace Cooking::Recipes
ENGINE_REGISTER_COMPONENT(Cooking::Recipes::RecipeFinder);
