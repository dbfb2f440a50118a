#pragma once
#include <functional>
#include <memory>

#include "engine/tween/Ease.h"

namespace engine {

class Component;
class GameObject;

enum class Loop {
    Restart,     // every loop plays from the start again
    PingPong,    // odd loops play backwards
    Accumulate,  // every loop continues from the end of the last one
};

// The running state of a tween or a sequence. Handles (Tween, Sequence) share it; the tween
// module drives top-level ones, a sequence drives the ones nested in it.
class TweenCore {
public:
    using Callback = std::shared_ptr<const std::function<void()>>;
    // Time slack for end-of-tween comparisons (frame times are floats).
    static constexpr double kTimeEpsilon = 1e-5;

    virtual ~TweenCore() = default;
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    // Options.
    Ease ease = kDefaultEase;
    float easeParam = kEaseDefault;
    float easePeriod = kEaseDefault;
    double delay = 0;
    int loops = 1;  // -1: infinite
    Loop loopMode = Loop::Restart;
    bool unscaled = false;
    bool relative = false;
    Callback onComplete, onStep;

    // The target: its life token ends the tween silently; Tweens::Kill finds tweens by it.
    void TieTo(GameObject* obj);
    void TieTo(Component* c);
    bool hasTarget() const { return _hasTarget; }
    bool TargetGone() const { return _hasTarget && _life.expired(); }
    bool TargetIs(const GameObject* obj) const { return _hasTarget && _targetObject == obj && !TargetGone(); }
    bool TargetIs(const Component* c) const { return _hasTarget && _targetComponent == c && !TargetGone(); }

    // State.
    bool killed = false;
    bool completed = false;
    bool paused = false;
    bool started = false;          // the start values are taken
    TweenCore* owner = nullptr;    // the sequence that drives this tween
    double clock = 0;              // top level: time run since the first update, delay included
    double position = 0;           // time played after the delay, all loops

    bool IsActive() const { return !killed && !completed; }
    double duration() const { return _duration; }           // one loop
    // A zero-length tween ends at once even with infinite loops.
    bool finite() const { return loops >= 0 || instant(); }
    double Total() const;                                    // all loops; infinity for infinite loops
    double NestedLength() const { return delay + Total(); }  // finite inside a sequence
    int CompletedLoops() const;

    // Top level: runs dt more seconds; the last step lands exactly on the end.
    void Advance(double dt);
    // Top level: jumps to the end (the end of the current loop for infinite loops) and calls
    // its Then callback.
    void Complete();
    // Nested: puts the tween at time t (its delay included) of its sequence.
    void SetLocal(double t);
    // Nested: a new pass of the sequence begins; the Then callback may be called again.
    void NewPass() { _reachedEnd = false; }

    // From-tweens: the target jumps to the given value now and tweens back to where it was.
    virtual bool MakeFrom(bool fromRelative) { return false; }
    // Kills nested tweens of a target (sequences); returns how many.
    virtual int KillNested(const GameObject* obj, const Component* c) { return 0; }
    // Drops callbacks, getters and setters once the tween is over (breaks handle cycles).
    virtual void Release();

protected:
    explicit TweenCore(double duration) : _duration(duration > 0 ? duration : 0) {}

    virtual void Startup() {}
    // Shows the state at `pos` (after the delay, all loops), coming from `prev`. `final`: the
    // end of the tween (or of the loop being completed).
    virtual void Render(double prev, double pos, bool final) = 0;

    // Loop index and raw progress 0..1 inside it.
    struct LoopPoint {
        int loop;
        double fraction;
    };
    LoopPoint Locate(double pos, bool final) const;
    int LoopCount() const { return loops < 0 ? -1 : (loops == 0 ? 1 : loops); }
    // Shorter than the time slack: plays as zero length.
    bool instant() const { return _duration <= kTimeEpsilon; }

    double _duration;

private:
    void Goto(double pos, bool final);
    void Finish();
    bool CompleteIfAsked();

    bool _hasTarget = false;
    std::weak_ptr<void> _life;
    const GameObject* _targetObject = nullptr;
    const Component* _targetComponent = nullptr;
    bool _reachedEnd = false;  // nested: the Then callback already called on this pass
    bool _inGoto = false;      // rendering or in OnStep: Complete waits for the update to end
    bool _completeAsked = false;
};

}  // namespace engine
