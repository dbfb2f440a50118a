#pragma once
#include <string>
#include <vector>

#include "engine/core/BindFwd.h"

namespace engine {
class Sprite;
}
namespace Cooking {
class Ingredient;
}

namespace Cooking::Recipes {

// One recipe of the book: the sweet it restores (its goods key) and its ingredients.
struct Recipe {
    std::string _name;      // the sweet's English name
    std::string _nameRus;   // and its Russian one
    std::string _candyPPID; // the goods key written with 1 when cooked, e.g. "Candy3"
    engine::Sprite* _preview = nullptr;
    std::vector<Ingredient*> _ingridients;

    const std::string& Name() const { return _name; }
    // The name in the stored language (non-zero: Russian; English when no Russian is given).
    const std::string& Name(int language) const { return language != 0 && !_nameRus.empty() ? _nameRus : _name; }
    const std::string& CandyPPID() const { return _candyPPID; }
    engine::Sprite* Preview() const { return _preview; }
    const std::vector<Ingredient*>& Ingridients() const { return _ingridients; }

    // The list holds exactly this recipe's ingredients, in any order.
    bool IsIngredientsRelevant(const std::vector<Ingredient*>& list) const;

    static void Bind(engine::ClassBinder<Recipe>& b);
};

}  // namespace Cooking::Recipes
