/*
 * Counts lifts by height. The Dragged event refreshes _currentYPosition, and the TrackLifts
 * routine waits for it to move far enough from _baseY. Each lift goes through AddLift to
 * CheckLiftsCount, which prompts the quest giver and, at the goal, sets _done so that the routine
 * ends. Start begins the tracking; Activate restarts it and keeps the lifts already counted.
 */
#include "game/minigames/small/Dumbbell.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/ui/Text.h"
#include "game/scales/Drag.h"
#include "game/story/quests/NPCGiveQuest.h"

float Dumbbell::CurrentY() const { return transform().position().y; }

void Dumbbell::OnEnable() {
    // Drags are not heard while disabled, so the height is read afresh here.
    _currentYPosition = CurrentY();
    if (_drag && !_listening) {
        auto life = lifeToken();
        _draggedToken = _drag->Dragged += [this, life] {
            if (!life.expired()) UpdateCurrentYPosition();
        };
        _listening = true;
    }
}

void Dumbbell::OnDisable() {
    if (_drag && _listening) _drag->Dragged -= _draggedToken;
    _listening = false;
}

void Dumbbell::Start() {
    if (!_done) _liftsTracking = StartRoutine(TrackLifts());
}

void Dumbbell::Activate() {
    if (_done) return;
    // The old routine is stopped first, because two running side by side would count the same lift
    // twice.
    StopRoutine(_liftsTracking);
    _liftsTracking = StartRoutine(TrackLifts());
}

void Dumbbell::UpdateCurrentYPosition() { _currentYPosition = CurrentY(); }
void Dumbbell::UpdateBaseY() { _baseY = CurrentY(); }

// _baseY is the height at which the current half of the movement began. With a delta of 1.5 and a
// start at 0, reaching 1.6 counts a lift and makes 1.6 the new base; the dumbbell must then sink
// to 0.1 or lower before the next lift can begin.
engine::Routine Dumbbell::TrackLifts() {
    for (;;) {
        UpdateBaseY();
        co_await engine::WaitUntil{[this] { return _currentYPosition - _baseY >= _neededDelta; }};
        UpdateBaseY();
        AddLift();
        // Read right after AddLift, which may have set it through CheckLiftsCount; the last lift
        // does not wait for the way down.
        if (_done) co_return;
        co_await engine::WaitUntil{[this] { return _currentYPosition - _baseY <= -_neededDelta; }};
    }
}

void Dumbbell::AddLift() {
    _liftsAmount += 1;
    if (_liftsAmountLabel) _liftsAmountLabel->text(std::to_string(_liftsAmount));
    CheckLiftsCount();
}

void Dumbbell::CheckLiftsCount() {
    // A count listed twice in _keyValues still prompts once, as the search stops at the first
    // match.
    if (_questGiver && std::find(_keyValues.begin(), _keyValues.end(), _liftsAmount) != _keyValues.end())
        _questGiver->NextPhrase();
    if (static_cast<float>(_liftsAmount) == _needLiftsAmount) {
        if (_questGiver) _questGiver->NextPhrase(_transitionPhrase);
        _done = true;  // the tracking ends at its next step
        // Raised after _done is set, so a listener that calls Activate does not restart the
        // tracking.
        QuestCompleted.Invoke();
    }
}

void Dumbbell::Bind(engine::ClassBinder<Dumbbell>& b) {
    b.field("_questGiver", &Dumbbell::_questGiver);
    b.field("_liftsAmountLabel", &Dumbbell::_liftsAmountLabel);
    b.field("_drag", &Dumbbell::_drag);
    b.field("_needLiftsAmount", &Dumbbell::_needLiftsAmount);
    b.field("_neededDelta", &Dumbbell::_neededDelta);
    b.field("_keyValues", &Dumbbell::_keyValues);
    b.field("_transitionPhrase", &Dumbbell::_transitionPhrase);
    b.field("QuestCompleted", &Dumbbell::QuestCompleted);
    b.method("Activate", &Dumbbell::Activate);
    b.validate([](const Dumbbell& d, engine::ValidationReport& r) {
        if (d._needLiftsAmount < 1) r.Add("_needLiftsAmount", "must be at least 1");
        if (d._neededDelta <= 0) r.Add("_neededDelta", "must be above 0");
        if (!d._drag) r.Add("_drag", "is missing");
    });
}
ENGINE_REGISTER_COMPONENT(Dumbbell);
