/*
 * Counts tower builds toward _requiredAmount. Activate initializes the tower, subscribes to its
 * Built event and gives the presenter a way to read what remains. Each build then raises the
 * stored count, updates the label and lets CheckProgress finish the quest and unsubscribe. Because
 * the count is in the store, activating again carries on from it.
 */
#include "game/minigames/tower/BuildingTowerQuest.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "game/minigames/tower/Tower.h"
#include "game/progress/SaveStore.h"
#include "game/story/quests/OneQuestArc.h"
#include "game/story/quests/QuestPresenter.h"

int BuildingTowerQuest::TowerBuildingCount() { return SaveStore::GetInt("TowerBuildingCount"); }
void BuildingTowerQuest::TowerBuildingCount(int value) { SaveStore::SetInt("TowerBuildingCount", value); }

// With 3 required and 1 stored, 2 remain.
int BuildingTowerQuest::GetRemainingAmount() const { return _requiredAmount - TowerBuildingCount(); }

void BuildingTowerQuest::Activate() {
    if (!_tower) return;
    _tower->Initialize();
    // Activate can be called repeatedly; a second subscription would count one build twice.
    if (!_subscribed) {
        // If the tower outlives this object, the handler stays attached but the expired token
        // makes it do nothing.
        auto life = lifeToken();
        _builtToken = _tower->Built += [this, life] {
            if (!life.expired()) OnTowerBuilt();
        };
        _subscribed = true;
    }
    if (_questPresenter) {
        _questPresenter->Refreshed = [this] { return GetRemainingAmount(); };
        _questPresenter->Initialize(GetRemainingAmount());
    }
}

void BuildingTowerQuest::OnTowerBuilt() {
    engine::LogInfo("TowerBuilt");
    // Builds past the goal (a count stored by an older run) are not counted.
    if (TowerBuildingCount() >= _requiredAmount) {
        // Reached when the quest is activated again after the goal: Activate subscribes once more,
        // and the next build detaches it without changing the count.
        Unsubscribe();
        return;
    }
    TowerBuildingCount(SaveStore::Add(TowerBuildingCount(), 1));
    if (_questPresenter) _questPresenter->ChangeAmountLabel(GetRemainingAmount());
    CheckProgress();
}

void BuildingTowerQuest::CheckProgress() {
    // Equality is enough, as the count rises by one and OnTowerBuilt turns away builds once the
    // goal is met.
    if (TowerBuildingCount() != _requiredAmount) return;
    _questCompleted.Invoke();
    if (_quest) _quest->DoneQuest(0);
    Unsubscribe();
}

// A repeated call removes nothing, because the flag is already cleared.
void BuildingTowerQuest::Unsubscribe() {
    if (_subscribed && _tower) _tower->Built -= _builtToken;
    _subscribed = false;
}

void BuildingTowerQuest::OnDestroy() {
    // The tower may already be gone with the scene; its event dies with it.
    _subscribed = false;
}

void BuildingTowerQuest::Bind(engine::ClassBinder<BuildingTowerQuest>& b) {
    b.field("_requiredAmount", &BuildingTowerQuest::_requiredAmount);
    b.field("_tower", &BuildingTowerQuest::_tower);
    b.field("_quest", &BuildingTowerQuest::_quest);
    b.field("_questPresenter", &BuildingTowerQuest::_questPresenter);
    b.field("_questCompleted", &BuildingTowerQuest::_questCompleted);
    b.method("Activate", &BuildingTowerQuest::Activate);
    b.validate([](const BuildingTowerQuest& q, engine::ValidationReport& r) {
        if (q._requiredAmount < 1) r.Add("_requiredAmount", "must be at least 1");
        if (!q._tower) r.Add("_tower", "is missing");
    });
}
ENGINE_REGISTER_COMPONENT(BuildingTowerQuest);
