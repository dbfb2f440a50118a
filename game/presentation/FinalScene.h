#pragma once
#include "engine/core/BindFwd.h"
#include "engine/core/BoundEvent.h"
#include "engine/core/Component.h"

// Raises _started when its scene starts (the scene data binds what the closing scene plays).
class FinalScene : public engine::Component {
public:
    engine::BoundEvent _started;

    static void Bind(engine::ClassBinder<FinalScene>& b);

protected:
    void Start() override;
};
