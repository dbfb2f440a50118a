/*
 * Binds the book's recipes and validates them: goods keys, names in both languages and missing
 * ingredients. Problems are reported with the recipe's position, such as "_recipes[2]".
 */
#include "game/minigames/cooking/RecipesBook.h"

#include <set>

#include "engine/core/Registry.h"
#include "game/minigames/cooking/Ingredient.h"

namespace Cooking::Recipes {

void RecipesBook::Bind(engine::ClassBinder<RecipesBook>& b) {
    b.field("_recipes", &RecipesBook::_recipes);
    b.validate([](const RecipesBook& book, engine::ValidationReport& r) {
        std::set<std::string> keys;
        for (std::size_t i = 0; i < book._recipes.size(); ++i) {
            const Recipe& rec = book._recipes[i];
            const std::string at = "_recipes[" + std::to_string(i) + "]";
            // rfind with position 0 tests the prefix alone, and size 5 means nothing follows it:
            // "Candy3" passes, while "Candy" and "Sweet3" are reported.
            if (rec._candyPPID.rfind("Candy", 0) != 0 || rec._candyPPID.size() == 5)
                r.Add(at + "._candyPPID", "must be a goods key \"Candy<n>\", not '" + rec._candyPPID + "'");
            // The report lands on the later of two recipes that share a key.
            if (!keys.insert(rec._candyPPID).second) r.Add(at + "._candyPPID", "'" + rec._candyPPID + "' has another recipe earlier in the book");
            if (rec._name.empty() || rec._nameRus.empty()) r.Add(at, "needs its name in English and Russian");
            for (const Ingredient* ing : rec._ingridients)
                if (!ing) r.Add(at + "._ingridients", "holds a missing ingredient");
        }
    });
}

}  // namespace Cooking::Recipes
ENGINE_REGISTER_COMPONENT(Cooking::Recipes::RecipesBook);
