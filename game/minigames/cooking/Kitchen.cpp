/*
 * Sends the player back from the kitchen to the scene recorded as the previous one, or to
 * "EndDayScreen" when that name is empty.
 */
#include "game/minigames/cooking/Kitchen.h"

#include "engine/core/Registry.h"
#include "engine/core/Engine.h"
#include "game/progress/SceneTransition.h"

void Kitchen::OnBackButtonClick() {
    const std::string& back = SceneTransition::_PreviousSceneName;
    engine::SceneManager::LoadScene(back.empty() ? "EndDayScreen" : back);
}

void Kitchen::Bind(engine::ClassBinder<Kitchen>& b) { b.method("OnBackButtonClick", &Kitchen::OnBackButtonClick); }
ENGINE_REGISTER_COMPONENT(Kitchen);
