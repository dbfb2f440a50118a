#pragma once
#include "engine/core/Assets.h"
#include "game/scales/OnIdealEffect.h"

namespace engine {
class Animator;
class AudioSource;
}  // namespace engine
class ArrowRotator;
class FlagAnimator;

// The ideal weighing on round scales: the pointer spins a full turn, then the caption, the flag
// and the sound as on ordinary scales.
class RoundScalesEffect : public OnIdealEffect {
public:
    ArrowRotator* _arrowRotator = nullptr;
    engine::Animator* _text = nullptr;  // state "ideal"
    FlagAnimator* _flagAnimator = nullptr;
    engine::AudioSource* _audioSource = nullptr;
    engine::AudioClip* _sound = nullptr;

    void Play() override;

    static void Bind(engine::ClassBinder<RoundScalesEffect>& b);
};
