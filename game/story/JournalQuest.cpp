/*
 * Binds the journal's QuestArcs by name and registers the component with the engine.
 */
#include "game/story/JournalQuest.h"

#include "game/story/OneQuestArc.h"

void JournalQuest::Bind(engine::ClassBinder<JournalQuest>& b) { b.field("QuestArcs", &JournalQuest::QuestArcs); }
ENGINE_REGISTER_COMPONENT(JournalQuest);
