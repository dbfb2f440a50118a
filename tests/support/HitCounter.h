#pragma once
#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"

// A test component that counts the calls scene data binds to its "Hit" method.
class HitCounter : public engine::Component {
public:
    int hits = 0;
    void Hit() { ++hits; }
    static void Bind(engine::ClassBinder<HitCounter>& b);
};
