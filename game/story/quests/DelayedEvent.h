#pragma once
#include "engine/core/BindFwd.h"
#include "engine/core/BoundEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

// Fires its event a fixed time after each call.
class DelayedEvent : public engine::Component {
public:
    float _delay = 0;
    engine::BoundEvent _event;

    void Invoke();
    static void Bind(engine::ClassBinder<DelayedEvent>& b);

private:
    engine::Routine Wait();
};
