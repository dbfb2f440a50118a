/*
 * Each Invoke starts its own wait: with _delay 3, calls at 0 and 1 seconds fire the event at about
 * 3 and 4.
 */
#include "game/story/quests/DelayedEvent.h"

#include "engine/core/Registry.h"

void DelayedEvent::Invoke() { StartRoutine(Wait()); }

// Each call waits on its own.
engine::Routine DelayedEvent::Wait() {
    co_await engine::WaitSeconds{_delay};
    _event.Invoke();
}

void DelayedEvent::Bind(engine::ClassBinder<DelayedEvent>& b) {
    b.field("_delay", &DelayedEvent::_delay);
    b.field("_event", &DelayedEvent::_event);
    b.method("Invoke", &DelayedEvent::Invoke);
}
ENGINE_REGISTER_COMPONENT(DelayedEvent);
