#include "game/minigames/cooking/RecipeChecker.h"

#include <algorithm>

namespace Cooking::Recipes {

int RecipeChecker::GetRelevantIngredientsAmount(const std::vector<Ingredient*>& needed, const std::vector<Ingredient*>& checkable) const {
    int n = 0;
    for (Ingredient* i : checkable)
        if (std::find(needed.begin(), needed.end(), i) != needed.end()) ++n;
    return n;
}

bool RecipeChecker::IsEquals(const std::vector<Ingredient*>& needed, const std::vector<Ingredient*>& checkable) const {
    if (needed.size() != checkable.size()) return false;
    if (GetRelevantIngredientsAmount(needed, checkable) != static_cast<int>(needed.size())) return false;
    // Counted both ways: two of one ingredient never stand in for one each of two.
    for (Ingredient* i : needed)
        if (std::count(needed.begin(), needed.end(), i) != std::count(checkable.begin(), checkable.end(), i)) return false;
    return true;
}

}  // namespace Cooking::Recipes
