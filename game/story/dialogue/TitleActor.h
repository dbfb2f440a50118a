#pragma once
#include "engine/core/BindFwd.h"
#include "engine/core/BoundEvent.h"
#include "engine/core/Component.h"

// A title that glides down (or up) to the middle of the world.
class TitleActor : public engine::Component {
public:
    // Moves to world y 0 in _emergenceDuration seconds (sine ease-out), then fires _showed.
    void Show();

    static void Bind(engine::ClassBinder<TitleActor>& b);

private:
    float _emergenceDuration = 1;
    engine::BoundEvent _showed;
};
