/*
 * Brings a regular whose visit count, kept in the store, also selects the variation to play.
 * OnSubscribe plays the current one and then raises the count, so between visits the count is the
 * index of the next variation.
 */
#include "game/story/visitors/SimpleVisitorContainer.h"

#include "engine/core/Registry.h"
#include "game/day/DayLogic.h"
#include "game/progress/SaveStore.h"
#include "game/story/quests/NPCGiveQuest.h"

int SimpleVisitorContainer::Counter() const { return SaveStore::GetInt(_ppid); }

NPCGiveQuest* SimpleVisitorContainer::Current() const {
    if (_variations.empty()) return nullptr;
    const int n = static_cast<int>(_variations.size());
    // The double modulo keeps the index in range even for a negative count: with n = 3, a count of
    // 4 gives 1 and -1 gives 2.
    return _variations[((Counter() % n) + n) % n];
}

bool SimpleVisitorContainer::CanCome() const { return Counter() < static_cast<int>(_variations.size()); }

void SimpleVisitorContainer::OnSubscribe() {
    NPCGiveQuest* c = Current();
    if (c) {
        if (c->NPC) c->NPC->SetActive(true);
        c->NextPhrase();
    }
    // Raised after Current has been read, or the first variation would be skipped.
    SaveStore::SetInt(_ppid, SaveStore::Add(Counter(), 1));
}

void SimpleVisitorContainer::Bind(engine::ClassBinder<SimpleVisitorContainer>& b) {
    BindVisitor(b);
    b.field("_ppid", &SimpleVisitorContainer::_ppid);
    b.field("_variations", &SimpleVisitorContainer::_variations);
    b.validate([](const SimpleVisitorContainer& c, engine::ValidationReport& r) {
        if (c._ppid.empty()) r.Add("_ppid", "is empty");
        if (c._variations.empty()) r.Add("_variations", "is empty");
    });
}
ENGINE_REGISTER_COMPONENT(SimpleVisitorContainer);
