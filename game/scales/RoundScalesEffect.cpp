/*
 * Starts the parts of the ideal-weighing effect one right after the other without waiting for any
 * of them, skipping those that are not set; Scales::Confirm reaches it through its OnIdealEffect
 * pointer.
 */
#include "game/scales/RoundScalesEffect.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Registry.h"
#include "game/scales/ArrowRotator.h"
#include "game/scales/FlagAnimator.h"

void RoundScalesEffect::Play() {
    if (_arrowRotator) _arrowRotator->Rotate();
    if (_text) _text->Play("ideal");
    if (_flagAnimator) _flagAnimator->Play();
    if (_audioSource && _sound) _audioSource->PlayOneShot(_sound);
}

void RoundScalesEffect::Bind(engine::ClassBinder<RoundScalesEffect>& b) {
    // Play is not bound here because the base's binding already exposes it, and the call is
    // virtual.
    b.base<OnIdealEffect>();
    b.field("_arrowRotator", &RoundScalesEffect::_arrowRotator);
    b.field("_text", &RoundScalesEffect::_text);
    b.field("_flagAnimator", &RoundScalesEffect::_flagAnimator);
    b.field("_audioSource", &RoundScalesEffect::_audioSource);
    b.field("_sound", &RoundScalesEffect::_sound);
}
ENGINE_REGISTER_COMPONENT(RoundScalesEffect);
