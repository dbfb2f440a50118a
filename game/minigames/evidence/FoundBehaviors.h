#pragma once
#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"
#include "game/minigames/evidence/IFoundBehavior.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine

namespace EvidenceMinigame {

// A found piece of trash: after _foundDelay it flies to the point given by _destroyPoint's local
// position (as world coordinates) in _destroyDuration seconds and is destroyed there.
class TrashFound : public engine::Component, public IFoundBehavior {
public:
    engine::Transform* _destroyPoint = nullptr;
    float _foundDelay = 0.3f;
    float _destroyDuration = 0.6f;

    void OnFound() override;
    static void Bind(engine::ClassBinder<TrashFound>& b);
};

// The found evidence: the stars shoot, then it flies to _targetPoint and is destroyed there.
class EvidenceFound : public engine::Component, public IFoundBehavior {
public:
    engine::Transform* _targetPoint = nullptr;
    float _foundDelay = 0.5f;
    float _destroyDuration = 0.8f;
    engine::Animator* _starsAnimator = nullptr;

    void OnFound() override;
    static void Bind(engine::ClassBinder<EvidenceFound>& b);
};

}  // namespace EvidenceMinigame
