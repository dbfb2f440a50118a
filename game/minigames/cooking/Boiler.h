#pragma once
#include <string>

#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/minigames/cooking/CookingSweet.h"

namespace IngameNotifiactions {
class TextNotification;
}
namespace Cooking::Recipes {
class RecipeFinder;
struct Recipe;
}  // namespace Cooking::Recipes

namespace Cooking {
class CookingPresenter;

// The kitchen's boiler: holds the ingredients put in and cooks them when they make a recipe.
class Boiler : public engine::Component {
public:
    float _distanceToAdd = 2;  // world units around the boiler where a dropped ingredient goes in
    Recipes::RecipeFinder* _recipeFinder = nullptr;
    IngameNotifiactions::TextNotification* _textNotification = nullptr;
    CookingPresenter* _cookingPresenter = nullptr;

    engine::Event<> Cooked;
    engine::Event<> Failed;

    static constexpr const char* kNoRecipeRus = "Такого рецепта не существует";
    static constexpr const char* kNoRecipeEng = "There is no such recipe";

    float DistanceToAdd() const { return _distanceToAdd; }
    const CookingSweet& Content() const { return _cookingSweet; }
    bool IsCooking() const { return static_cast<bool>(_cooking); }

    void AddIngredient(Ingredient* ingredient);
    void RemoveIngredient(Ingredient* ingredient);
    // Bound to the cook button.
    void TryCook();
    // Empties the boiler.
    void Refresh();

    // The scene's boiler, or nullptr.
    static Boiler* FindInScene();

    void Awake() override;
    static void Bind(engine::ClassBinder<Boiler>& b);

private:
    engine::Routine Cook(const Recipes::Recipe* recipe);

    CookingSweet _cookingSweet;
    engine::RoutineHandle _cooking;
};

}  // namespace Cooking
