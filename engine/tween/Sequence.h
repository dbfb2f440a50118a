#pragma once
#include <functional>

#include "engine/tween/Tween.h"

namespace engine {

class SequenceTween;

// A handle to a sequence (made by Tweens::Sequence()). Tweens added to it stop running on their
// own: the sequence plays them on its timeline. Build it before its first update; later edits
// are ignored with a warning. Times are in seconds from the start of the sequence.
class Sequence : public Tween {
public:
    Sequence() = default;
    explicit Sequence(std::shared_ptr<SequenceTween> core);

    // At the end of the sequence so far.
    Sequence& Add(const Tween& t);
    // At the start time of the tween added last by Add, With, At or AddFirst.
    Sequence& With(const Tween& t);
    // At the start; everything else moves later by its length.
    Sequence& AddFirst(const Tween& t);
    Sequence& At(float atSeconds, const Tween& t);
    Sequence& Wait(float seconds);
    Sequence& WaitFirst(float seconds);
    Sequence& Call(std::function<void()> fn);
    Sequence& CallFirst(std::function<void()> fn);
    Sequence& CallAt(float atSeconds, std::function<void()> fn);

private:
    SequenceTween* seq() const;
};

}  // namespace engine
