/*
 * Moves the title with a tween and fires the bound _showed event once the move has ended.
 */
#include "game/story/dialogue/TitleActor.h"

#include "engine/core/Registry.h"
#include "engine/tween/Tweens.h"

void TitleActor::Show() {
    // The tween's callback may come after the title is gone, so it checks this token before
    // touching _showed.
    auto life = lifeToken();
    engine::Tweens::MoveY(&transform(), 0, _emergenceDuration).Ease(engine::Ease::OutSine).Then([this, life] {
        if (!life.expired()) _showed.Invoke();
    });
}

void TitleActor::Bind(engine::ClassBinder<TitleActor>& b) {
    b.field("_emergenceDuration", &TitleActor::_emergenceDuration);
    b.field("_showed", &TitleActor::_showed);
    b.method("Show", &TitleActor::Show);
}
ENGINE_REGISTER_COMPONENT(TitleActor);
