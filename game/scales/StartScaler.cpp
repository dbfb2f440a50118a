/*
 * Plays a grow-in tween whenever its object is enabled, on the transform settled in Awake.
 */
#include "game/scales/StartScaler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/tween/Tweens.h"
#include "game/scales/EaseNames.h"

void StartScaler::Awake() {
    if (!_transform) _transform = &transform();
}

void StartScaler::OnEnable() {
    if (!_transform) return;
    // A tween left from an earlier showing would go on writing the scale, so it is stopped before
    // the reset.
    _tween.Kill();
    _transform->localScale({0, 0, 0});
    _tween = engine::Tweens::Scale(_transform, 1, _duration).Ease(_ease).Delay(1);
}

void StartScaler::Bind(engine::ClassBinder<StartScaler>& b) {
    DefineEaseNames();
    b.field("_duration", &StartScaler::_duration);
    b.field("_ease", &StartScaler::_ease);
    b.field("_transform", &StartScaler::_transform);
}
ENGINE_REGISTER_COMPONENT(StartScaler);
