#pragma once
#include <cstddef>
#include <vector>

#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class NPCGiveQuest;
class Visitor;

// Picks the visitor of the day when the scene is created: the one stated for today if it can
// come (StatedVisits), else a random one of the list (and the producer) if it can come, else the
// producer if it can, else the empty visitor. The pick acts
// only if the day turns out to be free. On the day of one of `_sharedDays` (a short story visit)
// the stated visitor drops in after that character has gone, before the day starts.
class RandomVisitorsHub : public engine::Component {
public:
    std::vector<Visitor*> _visitors;
    Visitor* Producer = nullptr;
    Visitor* _empty = nullptr;
    std::vector<Visitor*> _AllVisitors;
    // Story characters whose day a stated visitor may share (scene data; may be empty).
    std::vector<NPCGiveQuest*> _sharedDays;

    // The visitor picked for today (null before the pick or without any).
    Visitor* Chosen() const { return _chosen; }
    // The visitor "CallOrganizer" brings (the event organizer).
    static constexpr std::size_t kCalledVisitor = 5;

    void Awake() override;
    static void Bind(engine::ClassBinder<RandomVisitorsHub>& b);

private:
    engine::Routine DropIn(NPCGiveQuest* host);

    Visitor* _chosen = nullptr;
};
