/*
 * Gives visitors their common wait for a free day and the stored day of a next visit.
 */
#include "game/story/visitors/Visitor.h"

#include "engine/render/SpriteRenderer.h"
#include "game/day/DayLogic.h"
#include "game/progress/SaveStore.h"

void Visitor::Subscribe() {
    // A second handler would run OnSubscribe twice.
    if (!_dayLogic || _subscribed) return;
    _subscribed = true;
    auto life = lifeToken();
    _dayLogic->OnFreeDayStart += [this, life] {
        if (!life.expired()) OnSubscribe();
    };
}

void Visitor::ChangeSpriteState(int id) {
    if (_template && id >= 0 && id < static_cast<int>(_faces.size())) _template->sprite = _faces[id];
}

int Visitor::StatedDay() const {
    const std::string key = StatedDayKey();
    return key.empty() ? 0 : SaveStore::GetInt(key);
}

void Visitor::NextDayComing(int amount) {
    const std::string key = StatedDayKey();
    // Counts from today, not the old stated day: on day 6, amount 1 stores 7.
    if (!key.empty()) SaveStore::SetInt(key, SaveStore::Add(SaveStore::GetInt("Days"), amount));
}
