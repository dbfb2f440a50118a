/*
 * Plays the cooking sequence as one routine of triggers, sounds and timed pauses. Boiler calls
 * StartCooking and then polls IsCookingEnded, which turns true when Show clears the handle. With
 * the default delay the pauses add up to 1.5 + 0.4 + 1.5 + 0.2 = 3.6 seconds.
 */
#include "game/minigames/cooking/CookingPresenter.h"

#include "engine/anim/Animator.h"
#include "engine/core/Registry.h"
#include "game/minigames/cooking/CookedRecipePresenter.h"
#include "game/minigames/cooking/KitchenSound.h"
#include "game/minigames/cooking/Recipe.h"
#include "game/scales/TextNotification.h"

namespace Cooking {

void CookingPresenter::OnCookingFailed() { PlayEffect(_audioSource, _cookingFailedSound); }

// Nothing here checks for a show already running; Boiler::TryCook keeps the calls apart by
// refusing while its own routine is active.
void CookingPresenter::StartCooking(const Recipes::Recipe& recipe) { _cooking = StartRoutine(Show(&recipe)); }

engine::Routine CookingPresenter::Show(const Recipes::Recipe* recipe) {
    if (_boilerAnimator) _boilerAnimator->SetTrigger("StartCooking");
    if (_capAnimator) _capAnimator->SetTrigger("StartCooking");
    PlayEffect(_audioSource, _cookingSound);
    co_await engine::WaitSeconds{_cookingDelay};

    if (_boilerAnimator) _boilerAnimator->SetTrigger("StopCooking");
    if (_capAnimator) _capAnimator->SetTrigger("StopCooking");
    // Gives the stop triggers a moment before the sweet appears.
    co_await engine::WaitSeconds{0.4};

    if (_cookedRecipePresenter) _cookedRecipePresenter->Show(recipe->Preview());
    // Read only now, so the message follows the language in force when the sweet appears. The same
    // index selects the recipe's name.
    const int language = RussianText() ? 1 : 0;
    if (_textNotification) _textNotification->ShowPositive(std::string(language ? kCookedRus : kCookedEng) + recipe->Name(language));
    if (_starsAnimator) _starsAnimator->SetTrigger("Shoot");
    co_await engine::WaitSeconds{1.5};

    if (_boilerAnimator) _boilerAnimator->SetTrigger("CloseBoiler");
    co_await engine::WaitSeconds{0.2};

    if (_cookedRecipePresenter) _cookedRecipePresenter->Hide();
    // This releases the boiler's wait. A path that left the routine without clearing the handle
    // would keep the boiler cooking and refuse further presses.
    _cooking = {};
}

void CookingPresenter::Bind(engine::ClassBinder<CookingPresenter>& b) {
    b.field("_cookingDelay", &CookingPresenter::_cookingDelay);
    b.field("_starsAnimator", &CookingPresenter::_starsAnimator);
    b.field("_boilerAnimator", &CookingPresenter::_boilerAnimator);
    b.field("_capAnimator", &CookingPresenter::_capAnimator);
    b.field("_textNotification", &CookingPresenter::_textNotification);
    b.field("_cookedRecipePresenter", &CookingPresenter::_cookedRecipePresenter);
    b.field("_audioSource", &CookingPresenter::_audioSource);
    b.field("_cookingSound", &CookingPresenter::_cookingSound);
    b.field("_cookingFailedSound", &CookingPresenter::_cookingFailedSound);
}

}  // namespace Cooking
ENGINE_REGISTER_COMPONENT(Cooking::CookingPresenter);
