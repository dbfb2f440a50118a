#pragma once
#include "engine/core/Assets.h"
#include "game/scales/OnIdealEffect.h"

namespace engine {
class Animator;
class AudioSource;
}  // namespace engine
class FlagAnimator;

// The ideal weighing on ordinary scales: the "ideal" caption, the flag and a sound (played
// whatever the sound switch).
class DefaultScalesEffect : public OnIdealEffect {
public:
    engine::Animator* _text = nullptr;  // state "ideal"
    FlagAnimator* _flagAnimator = nullptr;
    engine::AudioSource* _audioSource = nullptr;
    engine::AudioClip* _sound = nullptr;

    void Play() override;

    static void Bind(engine::ClassBinder<DefaultScalesEffect>& b);
};
