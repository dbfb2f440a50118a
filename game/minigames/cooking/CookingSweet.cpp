/*
 * Keeps the ingredients as a list of pointers: duplicates are allowed, removal compares addresses,
 * and the remaining entries keep their order.
 */
#include "game/minigames/cooking/CookingSweet.h"

#include <algorithm>

namespace Cooking {

CookingSweet& CookingSweet::AddIngredient(Ingredient* ingredient) {
    _ingredients.push_back(ingredient);
    return *this;
}

CookingSweet& CookingSweet::RemoveIngredient(Ingredient* ingredient) {
    auto it = std::find(_ingredients.begin(), _ingredients.end(), ingredient);
    if (it != _ingredients.end()) _ingredients.erase(it);
    return *this;
}

}  // namespace Cooking
