#pragma once
#include <string>
#include <vector>

#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"

class Customer;
class DayLogic;
class NPCGiveQuest;
class OneQuestArc;
class SwitchLanguge;

// The journalist's news quest: every _frequency-th arrival brings a news giver, the player writes
// down what a customer tells, and the fifth piece completes the quest.
class JournalistNews : public engine::Component {
public:
    DayLogic* _dayLogic = nullptr;
    OneQuestArc* _journalistArc = nullptr;
    NPCGiveQuest* _npcFinishQuest = nullptr;
    std::vector<Customer*> _NewsGivers;
    int _frequency = 0;
    SwitchLanguge* cl = nullptr;

    static constexpr int kNewsNeeded = 5;

    void AddNewsGivers();
    void WriteNews();
    void UpdateNumberOfNews();

    void Awake() override;
    static void Bind(engine::ClassBinder<JournalistNews>& b);

private:
    void UpdateLabel();
    bool _subscribed = false;
};
