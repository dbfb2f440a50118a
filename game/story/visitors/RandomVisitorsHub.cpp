#include "game/story/visitors/RandomVisitorsHub.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "game/progress/SaveStore.h"
#include "game/story/visitors/StatedVisits.h"
#include "game/story/visitors/Visitor.h"

void RandomVisitorsHub::Awake() {
    _AllVisitors = _visitors;
    if (Producer) _AllVisitors.push_back(Producer);

    // The developer panel's call: visitor 5 comes whatever it says; the call is used up either way.
    if (SaveStore::GetInt("CallOrganizer") == 1) {
        SaveStore::SetInt("CallOrganizer", 0);
        if (_visitors.size() > kCalledVisitor && _visitors[kCalledVisitor]) {
            _chosen = _visitors[kCalledVisitor];
            _chosen->Subscribe();
            return;
        }
        engine::LogError("RandomVisitorsHub: no visitor " + std::to_string(kCalledVisitor) + " to call; the day's visitor is drawn");
    }

    const int days = SaveStore::GetInt("Days");
    ::DayLogic* day = _empty ? _empty->dayLogic() : nullptr;
    if (Visitor* stated = StatedVisits::Pick(_AllVisitors, days, StatedVisits::StoryClaims(day, days))) {
        _chosen = stated;
        _chosen->Subscribe();
        return;
    }

    Visitor* drawn = _AllVisitors.empty() ? nullptr : _AllVisitors[engine::Random::Range(0, static_cast<int>(_AllVisitors.size()))];
    if (drawn && drawn->CanCome()) _chosen = drawn;
    else if (Producer && Producer->CanCome()) _chosen = Producer;
    else _chosen = _empty;
    if (_chosen) _chosen->Subscribe();
}

void RandomVisitorsHub::Bind(engine::ClassBinder<RandomVisitorsHub>& b) {
    b.order(-60);  // picks before the day loop announces a free day
    b.field("_visitors", &RandomVisitorsHub::_visitors);
    b.field("Producer", &RandomVisitorsHub::Producer);
    b.field("_empty", &RandomVisitorsHub::_empty);
    b.validate([](const RandomVisitorsHub& h, engine::ValidationReport& r) {
        if (!h._empty) r.Add("_empty", "needs the empty visitor");
    });
}
ENGINE_REGISTER_COMPONENT(RandomVisitorsHub);
