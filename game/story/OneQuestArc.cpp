#include "game/story/OneQuestArc.h"

std::function<void()> OneQuestArc::OnQuestLogChanged;

// The journal's behaviour comes with the quest schedule work in progress.
bool OneQuestArc::Active() const { return false; }
void OneQuestArc::Active(bool) {}
void OneQuestArc::DoneQuest(int) {}
void OneQuestArc::Start() {}
void OneQuestArc::Bind(engine::ClassBinder<OneQuestArc>& b) {
    b.field("Parent", &OneQuestArc::Parent);
    b.field("Title", &OneQuestArc::Title);
    b.field("Id", &OneQuestArc::Id);
    b.field("Notes", &OneQuestArc::Notes);
}
ENGINE_REGISTER_COMPONENT(OneQuestArc);
