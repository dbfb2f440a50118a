#pragma once
#include <vector>

#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"

class OneQuestArc;

// The quest journal: the arcs it lists. Arc 0 is the spy candy's, arc 2 the one the war opens,
// arc 3 the one ticked once candy 10 is owned; the others belong to the quests that name them.
class JournalQuest : public engine::Component {
public:
    std::vector<OneQuestArc*> QuestArcs;

    // Arc i, or null when the journal has no such arc.
    OneQuestArc* Arc(int i) const;

    static void Bind(engine::ClassBinder<JournalQuest>& b);
};
