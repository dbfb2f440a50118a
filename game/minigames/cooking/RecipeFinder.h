#pragma once
#include <vector>

#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"

namespace Cooking {
class Ingredient;
}

namespace Cooking::Recipes {
class RecipesBook;
struct Recipe;

// Finds the book's recipe for a set of ingredients.
class RecipeFinder : public engine::Component {
public:
    RecipesBook* _recipesBook = nullptr;

    // The first recipe of the book whose ingredients are exactly the list's, or nullptr.
    const Recipe* TryFindExist(const std::vector<Ingredient*>& list) const;
    const Recipe* FindExist(const std::vector<Ingredient*>& list) const { return TryFindExist(list); }
    bool IsExist(const std::vector<Ingredient*>& list) const { return TryFindExist(list) != nullptr; }

    static void Bind(engine::ClassBinder<RecipeFinder>& b);
};

}  // namespace Cooking::Recipes
