/*
 * Declares the component that plays the cooking show and lets its caller poll for the end.
 * StartCooking has to come before the polling, because IsCookingEnded is also true when no show
 * has run. Animators, notification and picture are optional.
 */
#pragma once
#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
}  // namespace engine
namespace IngameNotifiactions {
class TextNotification;
}
namespace Cooking::Recipes {
struct Recipe;
}

namespace Cooking {
class CookedRecipePresenter;

// The cooking show: the boiler bubbles under its cap, opens, the sweet appears with stars.
class CookingPresenter : public engine::Component {
public:
    // Seconds of bubbling before the stop triggers; the later pauses are fixed in Show.
    float _cookingDelay = 1.5f;
    engine::Animator* _starsAnimator = nullptr;
    engine::Animator* _boilerAnimator = nullptr;
    engine::Animator* _capAnimator = nullptr;
    IngameNotifiactions::TextNotification* _textNotification = nullptr;
    CookedRecipePresenter* _cookedRecipePresenter = nullptr;
    engine::AudioSource* _audioSource = nullptr;
    engine::AudioClip* _cookingSound = nullptr;
    engine::AudioClip* _cookingFailedSound = nullptr;

    static constexpr const char* kCookedRus = "Вы приготовили - ";
    static constexpr const char* kCookedEng = "You have cooked - ";

    bool IsCookingEnded() const { return !_cooking; }
    void OnCookingFailed();
    // The routine keeps the recipe's address, so the recipe must outlive the show.
    void StartCooking(const Recipes::Recipe& recipe);

    static void Bind(engine::ClassBinder<CookingPresenter>& b);

private:
    engine::Routine Show(const Recipes::Recipe* recipe);
    // Set while a show runs; Show empties it as its last step.
    engine::RoutineHandle _cooking;
};

}  // namespace Cooking
