#pragma once
#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"

namespace Cooking {

// Marks a page of the recipe book with the recipe it shows (its index in the book).
class RecipePage : public engine::Component {
public:
    int _recipeIndex = 0;

    static void Bind(engine::ClassBinder<RecipePage>& b);
};

}  // namespace Cooking
