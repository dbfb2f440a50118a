/*
 * Turns one eye and puts its pupil at one of two local positions; the two are independent, so the
 * caller, such as Eyes, keeps them in step.
 */
#include "game/scales/Eye.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"

void Eye::Awake() {
    // A transform already set is kept; until one is set, Rotate does nothing.
    if (!_transform) _transform = &transform();
}

void Eye::Rotate(float angle) {
    if (_transform) _transform->localRotation(angle);
}

void Eye::SetLookingState() {
    if (_elev) _elev->localPosition(_lookingPosition);
}

void Eye::SetDefaultState() {
    if (_elev) _elev->localPosition(_defaultPosition);
}

void Eye::Bind(engine::ClassBinder<Eye>& b) {
    b.field("_transform", &Eye::_transform);
    b.field("_elev", &Eye::_elev);
    b.field("_lookingPosition", &Eye::_lookingPosition);
    b.field("_defaultPosition", &Eye::_defaultPosition);
    b.method("Rotate", &Eye::Rotate);
    b.method("SetLookingState", &Eye::SetLookingState);
    b.method("SetDefaultState", &Eye::SetDefaultState);
}
ENGINE_REGISTER_COMPONENT(Eye);
