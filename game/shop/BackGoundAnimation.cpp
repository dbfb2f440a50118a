/*
 * Waits for the day logic's start event, then triggers the window's animator and fades Light to 0
 * over 120 seconds. Without a _dayLogic nothing is subscribed.
 */
#include "game/shop/BackGoundAnimation.h"

#include "engine/anim/Animator.h"
#include "engine/core/Registry.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/day/DayLogic.h"

void BackGoundAnimation::Awake() {
    if (!_dayLogic) return;
    // The handler is not removed from the event, so it checks this token before touching the
    // object.
    auto life = lifeToken();
    _dayLogic->OnDayStarted += [this, life] {
        if (!life.expired()) DayStarted();
    };
}

void BackGoundAnimation::DayStarted() {
    if (BehindWindow) BehindWindow->SetTrigger("Start");
    if (Light) {
        // Ends an earlier fade so that two never drive the same image.
        _fade.Kill();
        _fade = engine::Tweens::Fade(Light, 0, kLightSeconds).TieTo(this);
    }
}

void BackGoundAnimation::Bind(engine::ClassBinder<BackGoundAnimation>& b) {
    b.field("_dayLogic", &BackGoundAnimation::_dayLogic)
        .field("BehindWindow", &BackGoundAnimation::BehindWindow)
        .field("Light", &BackGoundAnimation::Light);
}
ENGINE_REGISTER_COMPONENT(BackGoundAnimation);
