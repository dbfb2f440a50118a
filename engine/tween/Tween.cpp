/*
 * Handle methods that set options on, steer and query a shared tween core. Option setters go
 * through Editable, which returns null when a change is not allowed, and return the handle so
 * calls chain. Kill, Complete, Pause and Play act on the core directly, and queries on an empty
 * handle give false or 0.
 */
#include "engine/tween/Tween.h"

#include <cmath>
#include <limits>

#include "engine/core/Log.h"

namespace engine {

// An empty handle or an ended tween gives null silently; only a change that comes too late is
// logged. A nested tween counts as too late even before it starts, because its sequence has
// already stored its length.
TweenCore* Tween::Editable(const char* what, bool beforeStartOnly) const {
    if (!_core || !_core->IsActive()) return nullptr;
    if (beforeStartOnly && (_core->started || _core->owner)) {
        LogWarning(std::string("Tween::") + what + " after the tween has started or joined a sequence; ignored");
        return nullptr;
    }
    return _core.get();
}

Tween& Tween::Ease(engine::Ease ease, float param, float period) {
    if (auto* c = Editable("Ease", false)) {
        c->ease = ease;
        c->easeParam = param;
        c->easePeriod = period;
    }
    return *this;
}

Tween& Tween::Delay(float seconds) {
    if (auto* c = Editable("Delay", true)) c->delay = seconds > 0 ? seconds : 0;
    return *this;
}

Tween& Tween::RealTime(bool unscaledTime) {
    if (auto* c = Editable("RealTime", false)) c->unscaled = unscaledTime;
    return *this;
}

Tween& Tween::Then(std::function<void()> fn) {
    // An empty function is stored as null, so the core tests just the pointer. Sharing the
    // function lets the core hold it during the call, even if the callback replaces it.
    if (auto* c = Editable("Then", false))
        c->onComplete = fn ? std::make_shared<const std::function<void()>>(std::move(fn)) : nullptr;
    return *this;
}

Tween& Tween::OnStep(std::function<void()> fn) {
    if (auto* c = Editable("OnStep", false))
        c->onStep = fn ? std::make_shared<const std::function<void()>>(std::move(fn)) : nullptr;
    return *this;
}

Tween& Tween::Loops(int loops, Loop mode) {
    if (auto* c = Editable("Loops", true)) {
        c->loops = loops < 0 ? -1 : loops;
        c->loopMode = mode;
    }
    return *this;
}

Tween& Tween::Relative(bool relative) {
    if (auto* c = Editable("Relative", true)) c->relative = relative;
    return *this;
}

Tween& Tween::FromGiven(bool relative) {
    if (auto* c = Editable("FromGiven", true))
        if (!c->MakeFrom(relative)) LogWarning("Tween::FromGiven: this kind of tween has no from value; ignored");
    return *this;
}

Tween& Tween::TieTo(GameObject* target) {
    if (auto* c = Editable("TieTo", false)) c->TieTo(target);
    return *this;
}

Tween& Tween::TieTo(Component* target) {
    if (auto* c = Editable("TieTo", false)) c->TieTo(target);
    return *this;
}

void Tween::Kill(bool complete) {
    if (!_core || !_core->IsActive()) return;
    // A nested tween cannot complete on its own, so with complete = true it simply stops, without
    // a jump or a Then call.
    if (complete && !_core->owner)
        _core->Complete();
    else
        _core->killed = true;
}

void Tween::Complete() {
    if (_core && _core->owner) {
        LogWarning("Tween::Complete on a tween inside a sequence; complete the sequence instead");
        return;
    }
    if (_core) _core->Complete();
}

void Tween::Pause() {
    if (_core && _core->IsActive()) _core->paused = true;
}

void Tween::Play() {
    if (_core && _core->IsActive()) _core->paused = false;
}

// A freed target counts as ended at once, before the core's next step marks the tween killed.
bool Tween::IsActive() const { return _core && _core->IsActive() && !_core->TargetGone(); }
bool Tween::IsPlaying() const { return IsActive() && !_core->paused; }
bool Tween::IsComplete() const { return _core && _core->completed; }

float Tween::Elapsed(bool includeLoops) const {
    if (!_core) return 0;
    double p = _core->position;
    if (!includeLoops && _core->duration() > 0) {
        double d = _core->duration();
        // With d 2, position 5 gives 1. The slack makes 3.99999 count as the boundary at 4, and
        // the tiny negative rest becomes 0.
        p -= std::floor(p / d + TweenCore::kTimeEpsilon) * d;
        if (p < 0) p = 0;
        // A completed tween sits on a loop boundary and would otherwise read 0 instead of a full
        // loop.
        if (_core->completed) p = d;
    }
    return static_cast<float>(p);
}

float Tween::Duration(bool includeLoops) const {
    if (!_core) return 0;
    return static_cast<float>(includeLoops ? _core->Total() : _core->duration());
}

int Tween::CompletedLoops() const { return _core ? _core->CompletedLoops() : 0; }

}  // namespace engine
