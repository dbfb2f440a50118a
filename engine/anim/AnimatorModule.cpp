/*
 * Ticks enabled animators at their frame point, with the delta each one asks for. Animators add
 * and remove themselves.
 */
#include "engine/anim/AnimatorModule.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"

namespace engine {

void AnimatorModule::Add(Animator* a) { _animators.Add(a); }
void AnimatorModule::Remove(Animator* a) { _animators.Remove(a); }

void AnimatorModule::OnFramePoint(FramePoint point) {
    if (point != FramePoint::Animators) return;
    const TimeState& t = _engine.time();
    _animators.ForEach([&t](Animator& a) { a.Tick(a.unscaledTime ? t.unscaledDeltaTime : t.deltaTime); });
}

// The comma expression yields true, so initializing this constant is what registers the factory.
static const bool kAnimatorModuleRegistered =
    (Engine::RegisterModuleFactory(30, [](Engine& e) { return std::make_unique<AnimatorModule>(e); }), true);

}  // namespace engine
