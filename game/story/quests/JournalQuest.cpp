/*
 * Holds the journal's quest arcs and hands them out by index, giving null instead of reading out
 * of range: with 4 arcs, Arc(4) and Arc(-1) are both null.
 */
#include "game/story/quests/JournalQuest.h"

#include "engine/core/Registry.h"
#include "game/story/quests/OneQuestArc.h"

OneQuestArc* JournalQuest::Arc(int i) const {
    return i >= 0 && i < static_cast<int>(QuestArcs.size()) ? QuestArcs[i] : nullptr;
}

void JournalQuest::Bind(engine::ClassBinder<JournalQuest>& b) {
    b.field("QuestArcs", &JournalQuest::QuestArcs);
    b.validate([](const JournalQuest& j, engine::ValidationReport& r) {
        if (j.QuestArcs.size() < 4) r.Add("QuestArcs", "needs at least four arcs");
    });
}
ENGINE_REGISTER_COMPONENT(JournalQuest);
