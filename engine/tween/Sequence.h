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
    Sequence& Append(const Tween& t);
    // At the start time of the tween added last by Append, Join, Insert or Prepend.
    Sequence& Join(const Tween& t);
    // At the start; everything else moves later by its length.
    Sequence& Prepend(const Tween& t);
    Sequence& Insert(float atSeconds, const Tween& t);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& PrependCallback(std::function<void()> fn);
    Sequence& InsertCallback(float atSeconds, std::function<void()> fn);

private:
    SequenceTween* seq() const;
};

}  // namespace engine
