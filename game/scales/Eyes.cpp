/*
 * Limits an angle, turns both eyes by it and then chooses the pupil position from the same limited
 * angle; either eye may be missing.
 */
#include "game/scales/Eyes.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Registry.h"
#include "game/scales/Eye.h"

void Eyes::Rotate(float angle) {
    // std::clamp needs a lower bound that is not above the upper one, which is why Bind reports a
    // negative _maxAngle.
    angle = std::clamp(angle, -_maxAngle, _maxAngle);
    if (_left) _left->Rotate(angle);
    if (_right) _right->Rotate(angle);
    CheckDefaultState(angle);
}

void Eyes::CheckDefaultState(float angle) {
    // 1.9 and -1.9 degrees count as straight, 2 does not.
    const bool straight = std::fabs(angle) < 2;
    for (Eye* e : {_left, _right}) {
        if (!e) continue;
        if (straight) e->SetDefaultState();
        else e->SetLookingState();
    }
}

void Eyes::Bind(engine::ClassBinder<Eyes>& b) {
    b.field("_left", &Eyes::_left);
    b.field("_right", &Eyes::_right);
    b.field("_maxAngle", &Eyes::_maxAngle);
    b.method("Rotate", &Eyes::Rotate);
    b.method("CheckDefaultState", &Eyes::CheckDefaultState);
    b.validate([](const Eyes& e, engine::ValidationReport& r) {
        if (e._maxAngle < 0) r.Add("_maxAngle", "must not be negative");
    });
}
ENGINE_REGISTER_COMPONENT(Eyes);
