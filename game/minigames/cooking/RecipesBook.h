#pragma once
#include <vector>

#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"
#include "game/minigames/cooking/Recipe.h"

namespace Cooking::Recipes {

// The grandparents' recipes; the array order is the order of matching (the first match wins).
class RecipesBook : public engine::Component {
public:
    std::vector<Recipe> _recipes;

    const std::vector<Recipe>& Recipes() const { return _recipes; }

    static void Bind(engine::ClassBinder<RecipesBook>& b);
};

}  // namespace Cooking::Recipes
