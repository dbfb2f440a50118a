/*
 * Turns facts saved about the last bought cookie into quest progress. Each check runs once, in
 * Awake, and reads the save store, so a cookie bought afterwards counts only when the component
 * next wakes.
 */
#include "game/minigames/cookie/CookieChecks.h"

#include "engine/core/Registry.h"
#include "game/minigames/small/SpecialCookie.h"
#include "game/progress/SaveStore.h"
#include "game/story/quests/NPCGiveQuest.h"
#include "game/story/quests/OneQuestArc.h"

bool BlackCookie::isDone() { return SaveStore::GetInt("IsBlackCookie") == 1; }
void BlackCookie::isDone(bool value) { SaveStore::SetInt("IsBlackCookie", value ? 1 : 0); }

void BlackCookie::Awake() {
    // Both quest givers must be set before either is used, while the presenter below is tested
    // apart and ticks without them.
    if (_questGiver && _npcFinish && isDone()) {
        _questGiver->StartQuest();
        _npcFinish->DayToCome(SaveStore::GetInt("Days"));
    }
    if (isDone() && _presenter) _presenter->DoneQuest(0);
}

void BlackCookie::Bind(engine::ClassBinder<BlackCookie>& b) {
    b.field("_presenter", &BlackCookie::_presenter)
        .field("_questGiver", &BlackCookie::_questGiver)
        .field("_npcFinish", &BlackCookie::_npcFinish);
}
ENGINE_REGISTER_COMPONENT(BlackCookie);

void TargetCookie::Awake() {
    if (_specialCookie && _quest && SaveStore::GetInt(_specialCookie->_name) == 1) _quest->DoneQuest(0);
}

void TargetCookie::Bind(engine::ClassBinder<TargetCookie>& b) {
    b.field("_specialCookie", &TargetCookie::_specialCookie)
        .field("_quest", &TargetCookie::_quest)
        .validate([](const TargetCookie& t, engine::ValidationReport& r) {
            // Only _specialCookie is required; with _quest empty, Awake does nothing.
            if (!t._specialCookie) r.Add("_specialCookie", "names no special cookie");
        });
}
ENGINE_REGISTER_COMPONENT(TargetCookie);
