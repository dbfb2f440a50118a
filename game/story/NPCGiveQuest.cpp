/*
 * Keeps a quest giver's progress in the save store under keys built from ID, while its speech and
 * lifecycle hooks do nothing.
 */
#include "game/story/NPCGiveQuest.h"

#include "game/progress/SaveStore.h"

// Uses its own key, ID plus "dtc", so the day never overwrites the started flag stored under ID
// itself.
int NPCGiveQuest::DayToCome() const { return SaveStore::GetInt(ID + "dtc"); }
void NPCGiveQuest::DayToCome(int day) { SaveStore::SetInt(ID + "dtc", day); }
bool NPCGiveQuest::isQuestStarted() const { return !ID.empty() && SaveStore::GetInt(ID) == 1; }
// Counts from the stored "Days": with Days at 4 and Amount 2, the saved day is 6.
void NPCGiveQuest::NextDayComing(int Amount) { DayToCome(SaveStore::GetInt("Days") + Amount); }

// Speech comes with the story characters' work in progress.
void NPCGiveQuest::NextPhrase() {}
void NPCGiveQuest::Awake() {}
void NPCGiveQuest::Start() {}

void NPCGiveQuest::Bind(engine::ClassBinder<NPCGiveQuest>& b) { b.field("ID", &NPCGiveQuest::ID); }
ENGINE_REGISTER_COMPONENT(NPCGiveQuest);
