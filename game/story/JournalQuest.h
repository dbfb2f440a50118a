#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"

class OneQuestArc;

// The quest journal: the arcs it lists.
class JournalQuest : public engine::Component {
public:
    std::vector<OneQuestArc*> QuestArcs;

    static void Bind(engine::ClassBinder<JournalQuest>& b);
};
