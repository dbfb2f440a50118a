#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"

class Customer;
class DayLogic;

// Summons the bandits who are not beaten yet, one per summons in rotation. The bandits'
// own phrases and arrival come with the bandits; here a bandit is any customer whose object
// name is its bandit name ("Peper", "Wolf", "Bush"), the store key that marks it beaten.
class BanditsController : public engine::Component {
public:
    std::vector<Customer*> Bandits;
    std::vector<Customer*> AvaliableBandits;
    ::DayLogic* DayLogic = nullptr;
    int LastBanditID = -1;

    // The bandit who came last.
    Customer* Current() const;
    // Shows the next bandit of the rotation and starts its arrival.
    void SummonBandit(float RandomSpawnTime);
    // Marks a bandit beaten for good (from the next scene start on).
    void RemoveBandit(const std::string& BanditName);

    void Start() override;
    static void Bind(engine::ClassBinder<BanditsController>& b);
};
