/*
 * Each frame eases a stored angle towards the difference between the pans' weights and passes it
 * to the eyes in degrees.
 */
#include "game/scales/ScalesWithEyes.h"

#include "engine/core/Math.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "game/scales/Eyes.h"
#include "game/scales/Scales.h"

void ScalesWithEyes::Update() {
    if (!_scales) return;
    const float target = _scales->rightWeight - _scales->leftWeight;
    // The step is clamped to 1 so that a long frame cannot overshoot the target: at speed 3, a 0.5
    // s frame gives 1.5, used as 1.
    _eyesRotation = engine::Lerp(_eyesRotation, target, engine::Clamp01(engine::Time::deltaTime() * _eyesSpeed));
    if (_eyes) _eyes->Rotate(_eyesRotation * 57.29578f);
}

void ScalesWithEyes::Bind(engine::ClassBinder<ScalesWithEyes>& b) {
    b.field("_scales", &ScalesWithEyes::_scales);
    b.field("_eyes", &ScalesWithEyes::_eyes);
    b.field("_eyesSpeed", &ScalesWithEyes::_eyesSpeed);
    b.field("_eyesRotation", &ScalesWithEyes::_eyesRotation);
}
ENGINE_REGISTER_COMPONENT(ScalesWithEyes);
