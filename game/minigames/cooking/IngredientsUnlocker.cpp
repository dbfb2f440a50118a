/*
 * Opens ingredients for the kitchen: a default set as soon as the component wakes, and others one
 * at a time with a message shown through the day logic. Scene data passes an English name, which
 * is looked up among the story ingredients; the match is then announced and unlocked.
 */
#include "game/minigames/cooking/IngredientsUnlocker.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "game/day/DayLogic.h"
#include "game/minigames/cooking/Ingredient.h"
#include "game/progress/SaveStore.h"

namespace Cooking {

void IngredientsUnlocker::Awake() {
    // Read once here, so a language changed later does not reach the messages until the component
    // wakes again.
    _language = SaveStore::GetInt("Language");
    OpenDefaultIngredients();
}

void IngredientsUnlocker::OpenDefaultIngredients() {
    // Unlocks directly instead of through OpenIngredient, so the defaults raise no message.
    for (Ingredient* i : _defaultIngredients)
        if (i) i->Unlock();
}

std::string IngredientsUnlocker::GetLocalizatedNotification(const Ingredient* ingredient) const {
    // Needs a non-null ingredient, which OpenIngredient has already ensured. A lead text "New:"
    // and the name "Salt" give "New: Salt".
    return _language != 0 ? _notificationSampleRus + " " + ingredient->NameRus() : _notificationSampleEng + " " + ingredient->NameEng();
}

void IngredientsUnlocker::OpenIngredient(Ingredient* ingredient) {
    if (!ingredient) return;
    // The message is optional: without a day logic the ingredient is still unlocked below.
    if (_dayLogic) _dayLogic->PurchaseTextAnimation(GetLocalizatedNotification(ingredient), true);
    ingredient->Unlock();
}

void IngredientsUnlocker::OpenIngredientNamed(const std::string& nameEng) {
    // The comparison is exact, case included, and the first match ends the search; the warning is
    // reached when nothing matched.
    for (Ingredient* i : _storyIngredients)
        if (i && i->NameEng() == nameEng) return OpenIngredient(i);
    engine::LogWarning("IngredientsUnlocker: no story ingredient called '" + nameEng + "'");
}

void IngredientsUnlocker::Bind(engine::ClassBinder<IngredientsUnlocker>& b) {
    b.field("_dayLogic", &IngredientsUnlocker::_dayLogic);
    b.field("_defaultIngredients", &IngredientsUnlocker::_defaultIngredients);
    b.field("_storyIngredients", &IngredientsUnlocker::_storyIngredients);
    b.field("_notificationSampleEng", &IngredientsUnlocker::_notificationSampleEng);
    b.field("_notificationSampleRus", &IngredientsUnlocker::_notificationSampleRus);
    // Scene data's "OpenIngredient" leads to the version that takes a name, not to the C++ method
    // of that name, which takes a pointer.
    b.method("OpenIngredient", &IngredientsUnlocker::OpenIngredientNamed);
    b.method("OpenDefaultIngredients", &IngredientsUnlocker::OpenDefaultIngredients);
    b.validate([](const IngredientsUnlocker& u, engine::ValidationReport& r) {
        if (!u._dayLogic) r.Add("_dayLogic", "no day to show the unlock message in");
        if (u._notificationSampleEng.empty() || u._notificationSampleRus.empty())
            r.Add("_notificationSampleEng", "the unlock message needs its lead text in English and Russian");
    });
}

}  // namespace Cooking
ENGINE_REGISTER_COMPONENT(Cooking::IngredientsUnlocker);
