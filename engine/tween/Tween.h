#pragma once
#include <functional>
#include <memory>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenCore.h"

namespace engine {

class Component;
class GameObject;

// A handle to a tween (or a sequence). Copies share the tween; the tween module keeps it
// running whether or not a handle is kept. Every call on an empty handle, or on a tween that
// has ended, does nothing. Options that shape the start (Delay, Relative, FromGiven) work
// only before the tween's first update.
class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenCore> core) : _core(std::move(core)) {}

    // The curve (OutQuad by default). param/period: see Evaluate.
    Tween& Ease(engine::Ease ease, float param = kEaseDefault, float period = kEaseDefault);
    Tween& Delay(float seconds);
    // Runs on unscaled (real) time, also while Time::timeScale() is 0; false: scaled time.
    Tween& RealTime(bool unscaledTime = true);
    // Called once, after the last value is applied. Not called when the tween is killed or
    // its target is freed.
    Tween& Then(std::function<void()> fn);
    // Called after every update that applied values.
    Tween& OnStep(std::function<void()> fn);
    // loops: -1 infinite, 0 counts as 1.
    Tween& Loops(int loops, Loop mode = Loop::Restart);
    // The end value is an offset from the start value.
    Tween& Relative(bool relative = true);
    // Plays from the given value to the current one; the target jumps to the given value now.
    Tween& FromGiven(bool relative = false);
    // Ties the tween to an object's (or a component's) life; see Tweens::Kill.
    Tween& TieTo(GameObject* target);
    Tween& TieTo(Component* target);

    // Stops at once; complete = true jumps to the end first and calls the Then callback.
    void Kill(bool complete = false);
    void Complete();
    void Pause();
    void Play();

    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    // Seconds played, the delay excluded; includeLoops = false: inside the current loop.
    float Elapsed(bool includeLoops = true) const;
    // One loop, or all of them (infinity for infinite loops).
    float Duration(bool includeLoops = true) const;
    int CompletedLoops() const;

    bool valid() const { return _core != nullptr; }
    explicit operator bool() const { return valid(); }
    const std::shared_ptr<TweenCore>& core() const { return _core; }

private:
    // The tween while it can still be changed; nested tweens are driven by their sequence.
    TweenCore* Editable(const char* what, bool beforeStartOnly) const;

    std::shared_ptr<TweenCore> _core;
};

}  // namespace engine
