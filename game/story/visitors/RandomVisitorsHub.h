#pragma once
#include <cstddef>
#include <vector>

#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"

class Visitor;

// Picks the visitor of the day when the scene is created: the one stated for today if it can
// come (StatedVisits), else a random one of the list (and the producer) if it can come, else the
// producer if it can, else the empty visitor. The pick acts
// only if the day turns out to be free.
class RandomVisitorsHub : public engine::Component {
public:
    std::vector<Visitor*> _visitors;
    Visitor* Producer = nullptr;
    Visitor* _empty = nullptr;
    std::vector<Visitor*> _AllVisitors;

    // The visitor picked for today (null before the pick or without any).
    Visitor* Chosen() const { return _chosen; }
    // The visitor "CallOrganizer" brings (the event organizer).
    static constexpr std::size_t kCalledVisitor = 5;

    void Awake() override;
    static void Bind(engine::ClassBinder<RandomVisitorsHub>& b);

private:
    Visitor* _chosen = nullptr;
};
