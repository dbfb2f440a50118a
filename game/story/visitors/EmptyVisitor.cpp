/*
 * Starts the day a tenth of a second after being subscribed, and does nothing if no day logic is
 * set.
 */
#include "game/story/visitors/EmptyVisitor.h"

#include "engine/core/Registry.h"
#include "game/day/DayLogic.h"

void EmptyVisitor::OnSubscribe() { StartRoutine(StartSoon()); }

engine::Routine EmptyVisitor::StartSoon() {
    co_await engine::WaitSeconds{0.1f};
    if (_dayLogic) _dayLogic->StartDay();
}

void EmptyVisitor::Bind(engine::ClassBinder<EmptyVisitor>& b) { BindVisitor(b); }
ENGINE_REGISTER_COMPONENT(EmptyVisitor);
