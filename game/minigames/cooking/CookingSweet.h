#pragma once
#include <vector>

namespace Cooking {
class Ingredient;

// What the boiler holds now, in the order put in.
class CookingSweet {
public:
    const std::vector<Ingredient*>& Ingredients() const { return _ingredients; }
    CookingSweet& AddIngredient(Ingredient* ingredient);
    // Removes the first entry of that ingredient, if any.
    CookingSweet& RemoveIngredient(Ingredient* ingredient);

private:
    std::vector<Ingredient*> _ingredients;
};

}  // namespace Cooking
