/*
 * Picks the interviewer for a visit from a counter kept in SaveStore under _ppid. CanCome compares
 * the counter with the number of variations, OnSubscribe starts the current interview, and its
 * Answered event raises the counter, which moves Current on.
 */
#include "game/story/interviews/InterviewerContainer.h"

#include "engine/core/Registry.h"
#include "game/day/DayLogic.h"
#include "game/progress/SaveStore.h"
#include "game/story/interviews/Interviewer.h"

int InterviewerContainer::Counter() const { return SaveStore::GetInt(_ppid); }

Interviewer* InterviewerContainer::Current() const {
    if (_variations.empty()) return nullptr;
    const int n = static_cast<int>(_variations.size());
    // Adding n before the second remainder keeps the index in range for a negative counter too: -1
    // with 3 variations gives 2.
    return _variations[((Counter() % n) + n) % n];
}

bool InterviewerContainer::CanCome() const { return Counter() < static_cast<int>(_variations.size()); }

// Only an answer moves on to the next variation: a visit left unanswered comes again.
void InterviewerContainer::OnSubscribe() {
    Interviewer* current = Current();
    if (!current) return;
    current->Activate();
    // A second listener on the same interviewer would count one answer twice.
    if (_listening) return;
    _listening = true;
    auto life = lifeToken();
    current->Answered().AddListener([this, life] {
        if (!life.expired()) SaveStore::SetInt(_ppid, SaveStore::Add(Counter(), 1));
    });
}

void InterviewerContainer::Bind(engine::ClassBinder<InterviewerContainer>& b) {
    BindVisitor(b);
    b.field("_ppid", &InterviewerContainer::_ppid);
    b.field("_variations", &InterviewerContainer::_variations);
    b.validate([](const InterviewerContainer& c, engine::ValidationReport& r) {
        if (c._ppid.empty()) r.Add("_ppid", "is empty");
        if (c._variations.empty()) r.Add("_variations", "is empty");
        for (const Interviewer* i : c._variations)
            if (!i) r.Add("_variations", "has an empty entry");
    });
}
ENGINE_REGISTER_COMPONENT(InterviewerContainer);
