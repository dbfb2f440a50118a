/*
 * Declares a quest whose progress lives in the store while its subscription belongs to the object.
 * Activate is the way in; OnTowerBuilt and CheckProgress follow from the tower's event.
 */
#pragma once
#include "engine/core/BindFwd.h"
#include "engine/core/BoundEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/story/quests/IQuestable.h"

namespace BuildingTower {
class Tower;
}
class OneQuestArc;
class QuestPresenter;

// Asks for the tower to be built _requiredAmount times; the count is kept in the store.
class BuildingTowerQuest : public engine::Component, public IQuestable {
public:
    int _requiredAmount = 3;
    // Without a tower Activate returns at once, leaving the presenter untouched as well.
    BuildingTower::Tower* _tower = nullptr;
    OneQuestArc* _quest = nullptr;
    QuestPresenter* _questPresenter = nullptr;
    engine::BoundEvent _questCompleted;

    // Static because the count sits under one fixed store key, which every instance shares.
    static int TowerBuildingCount();
    static void TowerBuildingCount(int value);

    void Activate() override;
    void OnTowerBuilt();
    void CheckProgress();
    int GetRemainingAmount() const;

    void OnDestroy() override;
    static void Bind(engine::ClassBinder<BuildingTowerQuest>& b);

private:
    void Unsubscribe();
    // Meaningful only while _subscribed is true.
    engine::Event<>::Token _builtToken = 0;
    bool _subscribed = false;
};
