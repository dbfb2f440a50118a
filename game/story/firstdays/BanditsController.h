#pragma once
#include <string>
#include <vector>

#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"
#include "game/story/firstdays/Bandit.h"

class DayLogic;
class MainSystem;

// Summons the bandits who are not beaten yet, one per summons in rotation over the days; a
// bandit is beaten for good once the store int under his name ("Peper", "Wolf", "Bush") is 1.
class BanditsController : public engine::Component {
public:
    std::vector<Bandit*> Bandits;
    std::vector<Bandit*> AvaliableBandits;
    MainSystem* MS = nullptr;
    ::DayLogic* DayLogic = nullptr;
    int LastBanditID = -1;

    // The bandit who came last.
    Bandit* Current() const;
    // Shows the next bandit of the rotation and starts his arrival.
    void SummonBandit(float RandomSpawnTime);
    // Marks a bandit beaten for good (from the next scene start on).
    void RemoveBandit(const std::string& BanditName);

    void Start() override;
    static void Bind(engine::ClassBinder<BanditsController>& b);
};
