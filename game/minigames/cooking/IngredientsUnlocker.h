#pragma once
#include <string>
#include <vector>

#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"

class DayLogic;

namespace Cooking {
class Ingredient;

// Day scene: unlocks the default ingredients at every day start, and others when story events
// call OpenIngredient (with the ingredient's English name from scene data).
class IngredientsUnlocker : public engine::Component {
public:
    DayLogic* _dayLogic = nullptr;
    std::vector<Ingredient*> _defaultIngredients;
    std::vector<Ingredient*> _storyIngredients;  // the ones story events open by name
    std::string _notificationSampleEng;
    std::string _notificationSampleRus;

    void OpenIngredient(Ingredient* ingredient);
    // Scene data's way to the above: the English name of one of _storyIngredients.
    void OpenIngredientNamed(const std::string& nameEng);
    void OpenDefaultIngredients();
    std::string GetLocalizatedNotification(const Ingredient* ingredient) const;

    void Awake() override;
    static void Bind(engine::ClassBinder<IngredientsUnlocker>& b);

private:
    int _language = 0;
};

}  // namespace Cooking
