#pragma once
#include <string>
#include <vector>

#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"
#include "game/story/visitors/Visitor.h"

class NPCGiveQuest;
class SpecialCookie;

// An event organizer of free days: shows its character and lets it talk.
class EventOrganizator : public engine::Component {
public:
    NPCGiveQuest* _target = nullptr;

    virtual bool CanCome() const = 0;
    void Activate();

    template <class T> static void BindOrganizer(engine::ClassBinder<T>& b) {
        b.field("_target", &T::_target);
        b.method("Activate", static_cast<void (T::*)()>(&T::Activate));
    }
};

// Orders a special cookie: may come whenever.
class CookieQuestGiver : public EventOrganizator {
public:
    bool CanCome() const override { return true; }
    static void Bind(engine::ClassBinder<CookieQuestGiver>& b);
};

// Collects the ordered cookie: comes only once it has been made.
class CookieQuestRecipient : public EventOrganizator {
public:
    SpecialCookie* _cookieQuest = nullptr;
    bool CanCome() const override;
    static void Bind(engine::ClassBinder<CookieQuestRecipient>& b);
};

// A free-day visitor that walks through organizers, one per visit, once the cookie machine is open.
class EventOrganizerContainer : public Visitor {
public:
    std::string _ppid;
    std::vector<EventOrganizator*> _variations;

    int Counter() const;
    EventOrganizator* Current() const;
    bool CanCome() const override;
    void OnSubscribe() override;
    std::string StatedDayKey() const override { return _ppid + "Day"; }

    static void Bind(engine::ClassBinder<EventOrganizerContainer>& b);
};
