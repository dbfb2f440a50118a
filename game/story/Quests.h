#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"

// The story quest controller, as far as the shop day reads it: the suspect's order and
// frequency and the police button. The story operations come with the quest schedule.
class Quests : public engine::Component {
public:
    float SuspectWeight = 1.25f;
    int SuspectFrequacy = 7;
    engine::GameObject* MentButton = nullptr;

    static void Bind(engine::ClassBinder<Quests>& b);
};
