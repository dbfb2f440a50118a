/*
 * Sends event organizers to the player one visit at a time. EventOrganizerContainer keeps a
 * counter in SaveStore under _ppid, picks the organizer it points to and asks that organizer's own
 * CanCome before a visit. OnSubscribe then activates it, which shows the character and says its
 * next phrase, and moves the counter on.
 */
#include "game/story/organizers/EventOrganizers.h"

#include "engine/core/Registry.h"
#include "game/day/DayLogic.h"
#include "game/minigames/small/SpecialCookie.h"
#include "game/progress/SaveStore.h"
#include "game/story/quests/NPCGiveQuest.h"

void EventOrganizator::Activate() {
    if (!_target) return;
    if (_target->NPC) _target->NPC->SetActive(true);
    _target->NextPhrase();
}

void CookieQuestGiver::Bind(engine::ClassBinder<CookieQuestGiver>& b) {
    BindOrganizer(b);
    b.validate([](const CookieQuestGiver& g, engine::ValidationReport& r) {
        if (!g._target) r.Add("_target", "is not set");
    });
}
ENGINE_REGISTER_COMPONENT(CookieQuestGiver);

bool CookieQuestRecipient::CanCome() const { return _cookieQuest && _cookieQuest->IsDone(); }

void CookieQuestRecipient::Bind(engine::ClassBinder<CookieQuestRecipient>& b) {
    BindOrganizer(b);
    b.field("_cookieQuest", &CookieQuestRecipient::_cookieQuest);
    b.validate([](const CookieQuestRecipient& g, engine::ValidationReport& r) {
        if (!g._target) r.Add("_target", "is not set");
        if (!g._cookieQuest) r.Add("_cookieQuest", "is not set");
    });
}
ENGINE_REGISTER_COMPONENT(CookieQuestRecipient);

int EventOrganizerContainer::Counter() const { return SaveStore::GetInt(_ppid); }

EventOrganizator* EventOrganizerContainer::Current() const {
    if (_variations.empty()) return nullptr;
    const int n = static_cast<int>(_variations.size());
    return _variations[static_cast<std::size_t>(((Counter() % n) + n) % n)];
}

// Current wraps around, so the counter test is what ends the series: with 3 variations and a
// counter of 3, Current gives entry 0 again but CanCome is false. A recipient whose cookie is not
// done also holds back those after it, as the counter moves only in OnSubscribe.
bool EventOrganizerContainer::CanCome() const {
    const EventOrganizator* current = Current();
    return Counter() < static_cast<int>(_variations.size()) && current && current->CanCome() &&
           SaveStore::GetInt("CookietronButton") == 1;
}

void EventOrganizerContainer::OnSubscribe() {
    if (EventOrganizator* o = Current()) o->Activate();
    // Raised after Current is read; the other way round the visit would go to the next organizer.
    SaveStore::SetInt(_ppid, SaveStore::Add(Counter(), 1));
}

void EventOrganizerContainer::Bind(engine::ClassBinder<EventOrganizerContainer>& b) {
    BindVisitor(b);
    b.field("_ppid", &EventOrganizerContainer::_ppid);
    b.field("_variations", &EventOrganizerContainer::_variations);
    b.validate([](const EventOrganizerContainer& c, engine::ValidationReport& r) {
        if (c._ppid.empty()) r.Add("_ppid", "is empty");
        if (c._variations.empty()) r.Add("_variations", "is empty");
    });
}
ENGINE_REGISTER_COMPONENT(EventOrganizerContainer);
