/*
 * Builds the list of unbeaten bandits in Start and then walks it with an index kept in the store,
 * so the rotation carries on when the list is rebuilt. SummonBandit moves that index, wakes the
 * bandit found there and starts his arrival routine, and Current reads the same index back.
 * RemoveBandit only writes to the store and leaves the list alone.
 */
#include "game/story/firstdays/BanditsController.h"

#include "engine/core/Registry.h"
#include "game/day/DayLogic.h"
#include "game/day/MainSystem.h"
#include "game/progress/SaveStore.h"
#include "game/story/firstdays/Bandit.h"

Bandit* BanditsController::Current() const {
    if (LastBanditID < 0 || LastBanditID >= static_cast<int>(AvaliableBandits.size())) return nullptr;
    return AvaliableBandits[LastBanditID];
}

void BanditsController::Start() {
    AvaliableBandits.clear();
    for (Bandit* b : Bandits)
        if (b && SaveStore::GetInt(Bandit::NameOf(b->BanditName)) == 0) AvaliableBandits.push_back(b);
    switch (AvaliableBandits.size()) {
        case 0: SaveStore::SetInt("AllBanditsDie", 1); break;
        case 1: if (DayLogic) DayLogic->FrequencyBandits = 10; break;
        case 2: if (DayLogic) DayLogic->FrequencyBandits = 9; break;
        default: if (DayLogic) DayLogic->FrequencyBandits = 8; break;
    }
}

void BanditsController::SummonBandit(float RandomSpawnTime) {
    // The callers check that a bandit is left; with none there is nobody to show.
    if (AvaliableBandits.empty()) return;
    // Seeding with -1 makes the first summons land on index 0 after the step of 1.
    if (!SaveStore::HasKey("LastBandit")) SaveStore::SetInt("LastBandit", -1);
    LastBanditID = SaveStore::Add(SaveStore::GetInt("LastBandit"), 1);
    // The list may have shrunk since the index was stored: with two bandits left, a stored 1
    // becomes 2 and wraps to 0.
    if (LastBanditID < 0 || LastBanditID >= static_cast<int>(AvaliableBandits.size())) LastBanditID = 0;
    SaveStore::SetInt("LastBandit", LastBanditID);
    Bandit* b = AvaliableBandits[LastBanditID];
    b->gameObject().SetActive(true);
    b->StartRoutine(b->IEComeToShop(RandomSpawnTime));
}

void BanditsController::RemoveBandit(const std::string& BanditName) { SaveStore::SetInt(BanditName, 1); }

void BanditsController::Bind(engine::ClassBinder<BanditsController>& b) {
    b.field("Bandits", &BanditsController::Bandits);
    b.field("MS", &BanditsController::MS);
    b.field("DayLogic", &BanditsController::DayLogic);
    b.method("RemoveBandit", &BanditsController::RemoveBandit);
}
ENGINE_REGISTER_COMPONENT(BanditsController);
