#include "game/story/quests/OneQuestArc.h"

#include "engine/core/Registry.h"
#include "game/progress/SaveStore.h"

std::function<void()> OneQuestArc::OnQuestLogChanged;

namespace {

// The check mark of a note: the first child of its first child.
engine::GameObject* CheckMark(engine::GameObject* note) {
    if (!note || note->children().empty()) return nullptr;
    engine::GameObject* first = note->children().front().get();
    if (first->children().empty()) return nullptr;
    return first->children().front().get();
}

void Changed() {
    if (OneQuestArc::OnQuestLogChanged) {
        auto fn = OneQuestArc::OnQuestLogChanged;  // the listener may replace itself
        fn();
    }
}

}  // namespace

bool OneQuestArc::Active() const { return SaveStore::GetInt(Id) == 1; }

void OneQuestArc::Active(bool value) {
    SaveStore::SetInt(Id, value ? 1 : 0);
    if (Title) Title->SetActive(value);
    for (engine::GameObject* note : Notes)
        if (note) note->SetActive(value);
    if (Parent) Parent->SetActive(value);
    Changed();
}

void OneQuestArc::DoneQuest(int id) {
    if (id >= 0 && id < static_cast<int>(Notes.size()))
        if (engine::GameObject* mark = CheckMark(Notes[id])) mark->SetActive(true);
    SaveStore::SetInt(Id + std::to_string(id), 1);
    Changed();
}

// Restores the arc from the store; the callback is cleared afterwards, so a listener of an
// earlier scene is never called and the restore itself does not count as a change.
void OneQuestArc::Start() {
    for (std::size_t n = 0; n < Notes.size(); ++n)
        if (engine::GameObject* mark = CheckMark(Notes[n])) mark->SetActive(SaveStore::GetInt(Id + std::to_string(n)) == 1);
    Active(SaveStore::GetInt(Id) == 1);
    OnQuestLogChanged = nullptr;
}

void OneQuestArc::Bind(engine::ClassBinder<OneQuestArc>& b) {
    b.field("Parent", &OneQuestArc::Parent);
    b.field("Title", &OneQuestArc::Title);
    b.field("Id", &OneQuestArc::Id);
    b.field("Notes", &OneQuestArc::Notes);
    b.method("Active", static_cast<void (OneQuestArc::*)(bool)>(&OneQuestArc::Active));
    b.method("DoneQuest", &OneQuestArc::DoneQuest);
    b.validate([](const OneQuestArc& a, engine::ValidationReport& r) {
        if (a.Id.empty()) r.Add("Id", "is empty");
        for (std::size_t n = 0; n < a.Notes.size(); ++n)
            if (!CheckMark(a.Notes[n])) r.Add("Notes[" + std::to_string(n) + "]", "needs a check mark (the first child of its first child)");
    });
}
ENGINE_REGISTER_COMPONENT(OneQuestArc);
