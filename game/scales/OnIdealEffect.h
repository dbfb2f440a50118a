#pragma once
#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"

// The effect the scales play on an ideal weighing. This base does nothing; the kinds of
// scales derive their own.
class OnIdealEffect : public engine::Component {
public:
    virtual void Play() {}

    static void Bind(engine::ClassBinder<OnIdealEffect>& b);
};
