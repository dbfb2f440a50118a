#pragma once
#include <string>
#include <vector>

#include "engine/core/BindFwd.h"
#include "engine/core/BoundEvent.h"
#include "engine/core/Component.h"

namespace engine {
class AudioClip;
class AudioSource;
class Text;
class Transform;
}  // namespace engine

// A board with a nail: taps drive the nail in bit by bit, a dropped weight drives it in at
// once. Each nail driven in counts (kept in the store) and a new one comes up, until the
// needed amount; the last one stays in.
class WoodWithNails : public engine::Component {
public:
    engine::AudioClip* _hitWithWeightSound = nullptr;
    std::vector<engine::AudioClip*> _hitSounds;
    engine::AudioSource* _audioSource = nullptr;
    float TopYPos = 0;
    float BottomYPos = -0.4f;
    int NeededAmount = 34;
    engine::BoundEvent OnQuestComplete;
    engine::Text* AmountLeftText = nullptr;
    engine::Transform* Nail = nullptr;

    int ProgressPercent() const { return _progressPercent; }
    void ProgressPercent(int value);
    static int CurrentAmount();
    void CurrentAmount(int value);
    // The nail is in and has not come back up yet: hits do not count meanwhile.
    bool NailIsIn() const { return _nailIsIn; }

    void HitWithFinger();
    void HitWithWeight();
    void TryMovNaileUp();
    void MoveNailUp();
    void MoveNailDown();
    void PlayRandomSound();

    void Awake() override;
    void Start() override;
    static void Bind(engine::ClassBinder<WoodWithNails>& b);

private:
    void ShowAmount(int value);
    void PlayOnce(engine::AudioClip* clip);
    void Complete();

    int _progressPercent = 0;
    bool _nailIsIn = false;
};
