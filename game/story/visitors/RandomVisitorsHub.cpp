/*
 * Decides in Awake who may open the day and leaves the waiting to Visitor::Subscribe. Three routes
 * are tried in order: the stored call, the visitor stated for today, then the random draw with its
 * fallbacks. On a shared story day it sets the day loop's BeforeStart hook instead, and DropIn
 * brings the visitor in.
 */
#include "game/story/visitors/RandomVisitorsHub.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "game/day/DayLogic.h"
#include "game/progress/SaveStore.h"
#include "game/story/quests/NPCGiveQuest.h"
#include "game/story/visitors/StatedVisits.h"
#include "game/story/visitors/Visitor.h"

void RandomVisitorsHub::Awake() {
    _AllVisitors = _visitors;
    if (Producer) _AllVisitors.push_back(Producer);

    const int days = SaveStore::GetInt("Days");
    ::DayLogic* day = _empty ? _empty->dayLogic() : nullptr;

    // The developer panel's call: visitor 5 comes whatever it says; the call is used up either way.
    // A visitor stated for today waits for tomorrow.
    if (SaveStore::GetInt("CallOrganizer") == 1) {
        // Cleared before the visitor is looked up, so a call that finds nobody does not repeat on
        // the next load.
        SaveStore::SetInt("CallOrganizer", 0);
        if (_visitors.size() > kCalledVisitor && _visitors[kCalledVisitor]) {
            _chosen = _visitors[kCalledVisitor];
            // Run for its side effect: with the story flag true, Pick returns null and puts off
            // each visitor stated for today.
            StatedVisits::Pick(_AllVisitors, days, true);
            _chosen->Subscribe();
            return;
        }
        engine::LogError("RandomVisitorsHub: no visitor " + std::to_string(kCalledVisitor) + " to call; the day's visitor is drawn");
    }

    const bool claimed = StatedVisits::StoryClaims(day, days);
    NPCGiveQuest* host = claimed ? StatedVisits::SharedHost(day, days, _sharedDays) : nullptr;
    // A claimed day is closed to stated visitors unless its character shares it: claimed without a
    // host passes true and postpones them, claimed with a host passes false and lets one be
    // picked.
    if (Visitor* stated = StatedVisits::Pick(_AllVisitors, days, claimed && !host)) {
        _chosen = stated;
        engine::LogInfo("RandomVisitorsHub: day " + std::to_string(days) + ", stated visitor " + _chosen->gameObject().name +
                        (host ? " after " + host->ID : std::string()));
        if (!host) {
            _chosen->Subscribe();
        } else if (day) {
            auto life = lifeToken();
            day->BeforeStart = [this, life, host] {
                if (life.expired()) return false;
                StartRoutine(DropIn(host));
                return true;
            };
        }
        return;
    }

    Visitor* drawn = _AllVisitors.empty() ? nullptr : _AllVisitors[engine::Random::Range(0, static_cast<int>(_AllVisitors.size()))];
    // A drawn visitor who cannot come is not replaced by a second draw; the producer is asked
    // next, then the empty visitor takes the day.
    if (drawn && drawn->CanCome()) _chosen = drawn;
    else if (Producer && Producer->CanCome()) _chosen = Producer;
    else _chosen = _empty;
    if (_chosen) _chosen->Subscribe();
    if (_chosen && !claimed) engine::LogInfo("RandomVisitorsHub: day " + std::to_string(days) + ", drawn visitor " + _chosen->gameObject().name);
}

// The host walks out; once it has gone the stated visitor comes in and starts the day when it leaves.
engine::Routine RandomVisitorsHub::DropIn(NPCGiveQuest* host) {
    co_await engine::WaitUntil{[host] { return !host->NPC || !host->NPC->activeSelf(); }};
    // Called directly because on this route the visitor was not subscribed to the free-day event.
    // The wait above also ends at once when the host has no NPC object.
    if (_chosen) _chosen->OnSubscribe();
}

void RandomVisitorsHub::Bind(engine::ClassBinder<RandomVisitorsHub>& b) {
    b.order(-60);  // picks before the day loop announces a free day
    b.field("_visitors", &RandomVisitorsHub::_visitors);
    b.field("Producer", &RandomVisitorsHub::Producer);
    b.field("_empty", &RandomVisitorsHub::_empty);
    b.field("_sharedDays", &RandomVisitorsHub::_sharedDays);
    b.validate([](const RandomVisitorsHub& h, engine::ValidationReport& r) {
        if (!h._empty) r.Add("_empty", "needs the empty visitor");
    });
}
ENGINE_REGISTER_COMPONENT(RandomVisitorsHub);
