#pragma once
#include <vector>

#include "engine/core/BindFwd.h"
#include "engine/core/BoundEvent.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/story/quests/IQuestable.h"

class Customer;
class DayLogic;
class MainSystem;
class NPCGiveQuest;

// Brings one particular customer to the counter every _frequency-th arrival.
class MaybeBaby : public engine::Component, public IQuestable {
public:
    Customer* _customer = nullptr;
    ::DayLogic* _dayLogic = nullptr;
    int _frequency = 4;

    void Activate() override;
    static void Bind(engine::ClassBinder<MaybeBaby>& b);

private:
    bool _active = false;
};

// The bouquet: dragged into a trigger area while "Baby" waits at the counter, it is given.
class Buket : public engine::Component {
public:
    MainSystem* MS = nullptr;
    ::DayLogic* DayLogic = nullptr;
    engine::BoundEvent Action;

    // Whether the bouquet would be given now.
    bool CanGive() const;

    void OnTriggerEnter2D(engine::Collider2D& other) override;
    static void Bind(engine::ClassBinder<Buket>& b);

private:
    bool _given = false;
};

// The strange girl's stones: while her quest runs they stand in for the counter-weights.
class StrangeGirlStones : public engine::Component {
public:
    std::vector<engine::GameObject*> Stones;
    std::vector<engine::GameObject*> Weights;

    void ChangeStone();
    void ReverseChangeStone();
    void OpenCookietron();

    void Start() override;
    static void Bind(engine::ClassBinder<StrangeGirlStones>& b);
};

// Once introduced, every wrong confirmation costs FineAmount of the day's money.
class WrongConfirmFines : public engine::Component {
public:
    ::DayLogic* DayLogic = nullptr;
    float FineAmount = 2.5f;

    void IntroduceFines();
    static void Bind(engine::ClassBinder<WrongConfirmFines>& b);

private:
    bool _subscribed = false;
};
