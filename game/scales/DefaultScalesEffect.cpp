/*
 * Plays caption, flag and sound together when the ideal effect is triggered. Each part is optional
 * and is skipped on its own when unset.
 */
#include "game/scales/DefaultScalesEffect.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Registry.h"
#include "game/scales/FlagAnimator.h"

void DefaultScalesEffect::Play() {
    if (_text) _text->Play("ideal");
    if (_flagAnimator) _flagAnimator->Play();
    if (_audioSource && _sound) _audioSource->PlayOneShot(_sound);
}

void DefaultScalesEffect::Bind(engine::ClassBinder<DefaultScalesEffect>& b) {
    // Binds the base part first, then the fields added here.
    b.base<OnIdealEffect>();
    b.field("_text", &DefaultScalesEffect::_text);
    b.field("_flagAnimator", &DefaultScalesEffect::_flagAnimator);
    b.field("_audioSource", &DefaultScalesEffect::_audioSource);
    b.field("_sound", &DefaultScalesEffect::_sound);
}
ENGINE_REGISTER_COMPONENT(DefaultScalesEffect);
