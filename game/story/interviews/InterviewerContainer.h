#pragma once
#include <string>
#include <vector>

#include "engine/core/BindFwd.h"
#include "game/story/visitors/Visitor.h"

class Interviewer;

// A free-day visitor who interviews the player: one variation per answered visit, in order,
// until all are answered. The answered visits are counted under the store int _ppid.
class InterviewerContainer : public Visitor {
public:
    std::string _ppid;
    std::vector<Interviewer*> _variations;

    int Counter() const;
    Interviewer* Current() const;

    bool CanCome() const override;
    void OnSubscribe() override;

    static void Bind(engine::ClassBinder<InterviewerContainer>& b);

private:
    bool _listening = false;
};
