/*
 * Exposes the page's recipe index to scene data and registers the component.
 */
#include "game/minigames/cooking/RecipePage.h"

#include "engine/core/Registry.h"

namespace Cooking {

void RecipePage::Bind(engine::ClassBinder<RecipePage>& b) { b.field("_recipeIndex", &RecipePage::_recipeIndex); }

}  // namespace Cooking
ENGINE_REGISTER_COMPONENT(Cooking::RecipePage);
