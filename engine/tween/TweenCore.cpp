/*
 * Runs a tween's clock, state flags and callbacks, leaving the output to Render in derived types.
 * Top-level tweens move through Advance, nested ones through SetLocal; both use Goto, which runs
 * Startup once, then Render, then onStep. Reaching the end sets completed on the top-level path
 * but just _reachedEnd on the nested one, which may be moved back and played again.
 */
#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {

void TweenCore::TieTo(GameObject* obj) {
    if (!obj) return;
    _hasTarget = true;
    _life = obj->lifeToken();
    _targetObject = obj;
    _targetComponent = nullptr;
}

void TweenCore::TieTo(Component* c) {
    if (!c) return;
    _hasTarget = true;
    _life = c->lifeToken();
    _targetObject = &c->gameObject();
    _targetComponent = c;
}

double TweenCore::Total() const {
    int n = LoopCount();
    // Tested before the endless case, so a zero-length tween with infinite loops totals 0 and can
    // end.
    if (instant()) return 0;
    if (n < 0) return std::numeric_limits<double>::infinity();
    return _duration * n;
}

int TweenCore::CompletedLoops() const {
    if (instant()) return completed ? std::max(1, LoopCount()) : 0;
    int k = static_cast<int>(std::floor(position / _duration + kTimeEpsilon));
    int n = LoopCount();
    return n > 0 ? std::min(k, n) : k;
}

TweenCore::LoopPoint TweenCore::Locate(double pos, bool final) const {
    const int n = LoopCount();
    if (instant()) return {n > 0 ? n - 1 : 0, 1.0};
    if (final) {
        int k = n > 0 ? n - 1 : std::max(0, static_cast<int>(std::llround(pos / _duration)) - 1);
        return {k, 1.0};
    }
    int k = static_cast<int>(std::floor(pos / _duration));
    if (k < 0) return {0, 0.0};
    if (n > 0 && k >= n) return {n - 1, 1.0};
    return {k, std::clamp((pos - k * _duration) / _duration, 0.0, 1.0)};
}

void TweenCore::Goto(double pos, bool final) {
    if (!started) {
        started = true;
        Startup();
        if (!IsActive()) return;
    }
    double prev = position;
    position = pos;
    // While this is set, Complete only leaves a request, which Advance carries out after Goto
    // returns. Otherwise Goto would run inside itself.
    _inGoto = true;
    Render(prev, pos, final);
    if (IsActive())
        if (Callback f = onStep) (*f)();
    _inGoto = false;
}

bool TweenCore::CompleteIfAsked() {
    if (!_completeAsked) return false;
    _completeAsked = false;
    Complete();
    return true;
}

void TweenCore::Finish() {
    completed = true;
    if (Callback f = onComplete) (*f)();
}

void TweenCore::Advance(double dt) {
    if (!IsActive() || paused || owner || !(dt > 0)) return;
    if (TargetGone()) {
        killed = true;
        return;
    }
    clock += dt;
    if (clock + kTimeEpsilon < delay) return;
    // The slack above can let a tween begin slightly before its delay is over; the clamp keeps
    // that position at 0.
    double pos = std::max(0.0, clock - delay);
    bool final = finite() && pos >= Total() - kTimeEpsilon;
    if (final) pos = Total();
    Goto(pos, final);
    // A pending Complete does the finishing itself, so returning here keeps onComplete from
    // running twice.
    if (!IsActive() || CompleteIfAsked()) return;
    if (final) Finish();
}

void TweenCore::Complete() {
    if (!IsActive() || owner) return;
    if (_inGoto) {  // called from its own update (OnStep, a sequence callback)
        _completeAsked = true;
        return;
    }
    if (TargetGone()) {
        killed = true;
        return;
    }
    double end = Total();
    // An endless tween ends with its current loop: duration 2 at position 5 gives 6.
    if (!finite()) end = (std::floor(position / _duration + kTimeEpsilon) + 1) * _duration;
    clock = delay + end;
    Goto(end, true);
    _completeAsked = false;
    if (IsActive()) Finish();
}

void TweenCore::SetLocal(double t) {
    if (killed) return;
    if (TargetGone()) {
        killed = true;
        return;
    }
    double pos = t - delay;
    if (pos < 0) {
        // A tween still in its delay stays untouched, so its start value is read only when it
        // begins. One that has started goes back to position 0.
        if (!started) return;
        pos = 0;
    }
    const double total = Total();
    bool final = pos >= total - kTimeEpsilon;
    if (final) pos = total;
    // Skipping unchanged tweens keeps a resting one from overwriting another on the same value.
    // The end flag is compared too, because NewPass clears it and onComplete may then be due
    // again.
    if (started && pos == position && final == _reachedEnd) return;
    Goto(pos, final);
    if (!IsActive()) return;
    if (final && !_reachedEnd) {
        _reachedEnd = true;
        if (Callback f = onComplete) (*f)();
    } else if (!final) {
        _reachedEnd = false;
    }
}

void TweenCore::Release() {
    onComplete.reset();
    onStep.reset();
}

}  // namespace engine
