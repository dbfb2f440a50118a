#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"

// A story character, as far as the shop day reads it: its quest key and its day-to-come key.
// Speech, phrase effects and leaving come with the story characters.
class NPCGiveQuest : public engine::Component {
public:
    std::string ID;

    // The store int under ID followed by "dtc": the day on which the character comes.
    int DayToCome() const;
    void DayToCome(int day);
    // The quest key (the store int named by ID) is 1.
    bool isQuestStarted() const;

    static void Bind(engine::ClassBinder<NPCGiveQuest>& b);
};
