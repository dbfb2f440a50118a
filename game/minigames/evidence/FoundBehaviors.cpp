/*
 * Gives found items their exit: wait, fly to a target point, then be destroyed. Trash and evidence
 * share the same flight and differ in their target and timing, and evidence also triggers the
 * stars first.
 */
#include "game/minigames/evidence/FoundBehaviors.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace EvidenceMinigame {

namespace {

// Layer 0 while it flies off; then gone.
void FlyAway(engine::Component& item, engine::Transform* point, float delay, float duration) {
    engine::GameObject& o = item.gameObject();
    o.layer = 0;
    // Without a point the target is the item's own position, so it stays in place for the flight
    // time and is then destroyed.
    const engine::Vec3 to = point ? point->localPosition() : o.transform().position();
    // The closing step runs long after this function has returned, so it captures this pointer by
    // value.
    engine::GameObject* target = &o;
    // The steps run one after another: a delay of 0.3 and a duration of 0.6 destroy the item about
    // 0.9 seconds after it was found.
    engine::Tweens::Sequence()
        .Wait(delay)
        .Add(engine::Tweens::Move(&o.transform(), to, duration))
        .Call([target] { engine::GameObject::Destroy(target); })
        .TieTo(target);
}

}  // namespace

void TrashFound::OnFound() { FlyAway(*this, _destroyPoint, _foundDelay, _destroyDuration); }

void TrashFound::Bind(engine::ClassBinder<TrashFound>& b) {
    b.field("_destroyPoint", &TrashFound::_destroyPoint)
        .field("_foundDelay", &TrashFound::_foundDelay)
        .field("_destroyDuration", &TrashFound::_destroyDuration);
}

void EvidenceFound::OnFound() {
    // Fired before the delay starts, so with the default delay the stars get half a second before
    // the evidence moves.
    if (_starsAnimator) _starsAnimator->SetTrigger("Shoot");
    FlyAway(*this, _targetPoint, _foundDelay, _destroyDuration);
}

void EvidenceFound::Bind(engine::ClassBinder<EvidenceFound>& b) {
    b.field("_targetPoint", &EvidenceFound::_targetPoint)
        .field("_foundDelay", &EvidenceFound::_foundDelay)
        .field("_destroyDuration", &EvidenceFound::_destroyDuration)
        .field("_starsAnimator", &EvidenceFound::_starsAnimator);
}

}  // namespace EvidenceMinigame

ENGINE_REGISTER_COMPONENT(EvidenceMinigame::TrashFound);
ENGINE_REGISTER_COMPONENT(EvidenceMinigame::EvidenceFound);
