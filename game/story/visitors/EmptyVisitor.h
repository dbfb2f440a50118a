#pragma once
#include "engine/core/BindFwd.h"
#include "engine/core/Routine.h"
#include "game/story/visitors/Visitor.h"

// Nobody comes: the day starts a moment after the free-day event.
class EmptyVisitor : public Visitor {
public:
    bool CanCome() const override { return true; }
    void OnSubscribe() override;

    static void Bind(engine::ClassBinder<EmptyVisitor>& b);

private:
    engine::Routine StartSoon();
};
