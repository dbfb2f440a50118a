/*
 * Plays one full turn as a tween sequence: swap the real pointer for the fake one, spin the fake,
 * swap back. Rotate builds the sequence anew each time, and IsRotating reads its state.
 */
#include "game/scales/ArrowRotator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/scales/EaseNames.h"

void ArrowRotator::Rotate() {
    if (!_fakeArrow) return;
    engine::Transform* fake = _fakeArrow;
    engine::SpriteRenderer* real = _arrowPresenter;
    // Ends a turn still in progress, so two sequences do not work the same pointer.
    _sequence.Kill(true);
    _sequence = engine::Tweens::Sequence();
    _sequence
        .Call([fake, real] {
            if (real) real->enabled(false);
            fake->gameObject().SetActive(true);
        })
        .Add(engine::Tweens::RotateLocal(fake, 360, _duration, engine::Turn::Full).Ease(_ease))
        .Call([fake, real] {
            // Back to zero before hiding, so the next turn starts from the same angle.
            fake->localRotation(0);
            fake->gameObject().SetActive(false);
            if (real) real->enabled(true);
        });
    // The callbacks use the fake pointer unchecked, so the sequence is tied to that pointer's
    // object.
    _sequence.TieTo(&fake->gameObject());
}

void ArrowRotator::Bind(engine::ClassBinder<ArrowRotator>& b) {
    DefineEaseNames();
    b.field("_arrowPresenter", &ArrowRotator::_arrowPresenter);
    b.field("_fakeArrow", &ArrowRotator::_fakeArrow);
    b.field("_realArrow", &ArrowRotator::_realArrow);
    b.field("_duration", &ArrowRotator::_duration);
    b.field("_ease", &ArrowRotator::_ease);
    b.method("Rotate", &ArrowRotator::Rotate);
}
ENGINE_REGISTER_COMPONENT(ArrowRotator);
