#pragma once
#include <vector>

#include "engine/core/BindFwd.h"
#include "engine/core/BoundEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "game/story/quests/IQuestable.h"

namespace engine {
class Text;
}
class Drag;
class NPCGiveQuest;

// A draggable dumbbell: each lift by _neededDelta counts once it has come down again; the
// quest giver cheers at the key counts and the last lift completes the quest.
class Dumbbell : public engine::Component, public IQuestable {
public:
    NPCGiveQuest* _questGiver = nullptr;
    engine::Text* _liftsAmountLabel = nullptr;
    Drag* _drag = nullptr;
    float _needLiftsAmount = 10;
    float _neededDelta = 1.5f;
    std::vector<int> _keyValues;
    int _transitionPhrase = 0;
    engine::BoundEvent QuestCompleted;

    int liftsAmount() const { return _liftsAmount; }

    void Activate() override;
    engine::Routine TrackLifts();
    void UpdateCurrentYPosition();
    void UpdateBaseY();
    void AddLift();
    void CheckLiftsCount();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    static void Bind(engine::ClassBinder<Dumbbell>& b);

private:
    float CurrentY() const;

    float _baseY = 0;
    float _currentYPosition = 0;
    int _liftsAmount = 0;
    bool _done = false;
    engine::RoutineHandle _liftsTracking;
    engine::Event<>::Token _draggedToken = 0;
    bool _listening = false;
};
