/*
 * Picks a random sprite and runs a timed sequence that fires one animator trigger, waits and fires
 * the other; the sequence is kept in a member so that a new Play can end the one before.
 */
#include "game/scales/FlagAnimator.h"

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"

void FlagAnimator::SetRandomSprite() {
    // With no pictures to choose from the renderer keeps the sprite it has, and Play still runs
    // the animation.
    if (!_spriteRenderer || _availableSprites.empty()) return;
    _spriteRenderer->sprite = _availableSprites[engine::Random::Range(0, static_cast<int>(_availableSprites.size()))];
}

void FlagAnimator::Play() {
    SetRandomSprite();
    if (!_animator) return;
    engine::Animator* animator = _animator;
    // Without this a second Play within the idle time would leave the earlier "Hide" pending, and
    // it would lower the new flag too soon.
    _sequence.Kill();
    _sequence = engine::Tweens::Sequence();
    _sequence.Call([animator] { animator->SetTrigger("Show"); })
        .Wait(_flagIdleDuration)
        .Call([animator] { animator->SetTrigger("Hide"); });
    _sequence.TieTo(animator);  // ends with the animator
}

void FlagAnimator::Bind(engine::ClassBinder<FlagAnimator>& b) {
    b.field("_spriteRenderer", &FlagAnimator::_spriteRenderer);
    b.field("_availableSprites", &FlagAnimator::_availableSprites);
    b.field("_animator", &FlagAnimator::_animator);
    b.field("_flagIdleDuration", &FlagAnimator::_flagIdleDuration);
    b.method("Play", &FlagAnimator::Play);
    b.method("SetRandomSprite", &FlagAnimator::SetRandomSprite);
}
ENGINE_REGISTER_COMPONENT(FlagAnimator);
