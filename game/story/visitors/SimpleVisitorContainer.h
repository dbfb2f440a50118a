#pragma once
#include <string>
#include <vector>

#include "engine/core/BindFwd.h"
#include "game/story/visitors/Visitor.h"

class NPCGiveQuest;

// A regular who drops by on free days: one variation per visit, in order, until all are used.
// The visits made are counted under the store int _ppid.
class SimpleVisitorContainer : public Visitor {
public:
    std::string _ppid;
    std::vector<NPCGiveQuest*> _variations;

    int Counter() const;
    NPCGiveQuest* Current() const;

    bool CanCome() const override;
    void OnSubscribe() override;
    std::string StatedDayKey() const override { return _ppid + "Day"; }

    static void Bind(engine::ClassBinder<SimpleVisitorContainer>& b);
};
