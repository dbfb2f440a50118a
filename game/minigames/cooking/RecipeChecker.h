#pragma once
#include <vector>

namespace Cooking {
class Ingredient;
}

namespace Cooking::Recipes {

// Compares ingredient lists as the boiler holds them; the order plays no part.
class RecipeChecker {
public:
    // The entries of `checkable`, counted with repetition, that `needed` contains.
    int GetRelevantIngredientsAmount(const std::vector<Ingredient*>& needed, const std::vector<Ingredient*>& checkable) const;
    // The two lists hold the same ingredients, each as many times.
    bool IsEquals(const std::vector<Ingredient*>& needed, const std::vector<Ingredient*>& checkable) const;
};

}  // namespace Cooking::Recipes
