/*
 * On Awake, carries a special cookie's done state over to sub-quest 0 of the arc. It looks once,
 * so a cookie finished later is not noticed by this instance.
 */
#include "game/story/quests/CookieQuestArcActivator.h"

#include "engine/core/Registry.h"
#include "game/minigames/small/SpecialCookie.h"
#include "game/story/quests/OneQuestArc.h"

void CookieQuestArcActivator::Awake() {
    if (_quest && _questPresenter && _quest->IsDone()) _questPresenter->DoneQuest(0);
}

void CookieQuestArcActivator::Bind(engine::ClassBinder<CookieQuestArcActivator>& b) {
    b.field("_questPresenter", &CookieQuestArcActivator::_questPresenter);
    b.field("_quest", &CookieQuestArcActivator::_quest);
}
ENGINE_REGISTER_COMPONENT(CookieQuestArcActivator);
