#include "engine/anim/AnimatorModule.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"

namespace engine {

void AnimatorModule::Add(Animator* a) {
    for (auto& e : _entries)
        if (e.animator == a && !e.life.expired()) return;
    _entries.push_back({a, a->lifeToken()});
}

void AnimatorModule::Remove(Animator* a) {
    _entries.erase(std::remove_if(_entries.begin(), _entries.end(), [a](const Entry& e) { return e.animator == a; }), _entries.end());
}

void AnimatorModule::OnFramePoint(FramePoint point) {
    if (point != FramePoint::Animators) return;
    _entries.erase(std::remove_if(_entries.begin(), _entries.end(), [](const Entry& e) { return e.life.expired(); }), _entries.end());
    const TimeState& t = _engine.time();
    const std::vector<Entry> snapshot = _entries;  // animators may switch each other off
    for (auto& e : snapshot) {
        if (e.life.expired()) continue;
        Animator* a = e.animator;
        if (a->state().destroyed || !a->isActiveAndEnabled()) continue;
        if (std::find_if(_entries.begin(), _entries.end(), [a](const Entry& x) { return x.animator == a; }) == _entries.end()) continue;
        a->Tick(a->unscaledTime ? t.unscaledDeltaTime : t.deltaTime);
    }
}

static const bool kAnimatorModuleRegistered =
    (Engine::RegisterModuleFactory(30, [](Engine& e) { return std::make_unique<AnimatorModule>(e); }), true);

}  // namespace engine
