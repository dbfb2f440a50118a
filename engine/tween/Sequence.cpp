/*
 * Fluent front end for building a timeline. Each method hands the tween's shared core, or a
 * callback, to the SequenceTween behind the handle and returns the same handle, so calls chain. An
 * empty handle does nothing. The bool returned by the core is dropped, so a refused item shows up
 * only as a log warning.
 */
#include "engine/tween/Sequence.h"

#include "engine/tween/SequenceTween.h"

namespace engine {

Sequence::Sequence(std::shared_ptr<SequenceTween> core) : Tween(std::move(core)) {}

// The cast is unchecked; it holds because the constructors leave either a SequenceTween or null
// here.
SequenceTween* Sequence::seq() const { return static_cast<SequenceTween*>(core().get()); }

Sequence& Sequence::Add(const Tween& t) {
    if (auto* s = seq()) s->Add(t.core());
    return *this;
}

Sequence& Sequence::With(const Tween& t) {
    if (auto* s = seq()) s->With(t.core());
    return *this;
}

Sequence& Sequence::AddFirst(const Tween& t) {
    if (auto* s = seq()) s->AddFirst(t.core());
    return *this;
}

Sequence& Sequence::At(float atSeconds, const Tween& t) {
    if (auto* s = seq()) s->At(atSeconds, t.core());
    return *this;
}

Sequence& Sequence::Wait(float seconds) {
    if (auto* s = seq()) s->Wait(seconds);
    return *this;
}

Sequence& Sequence::WaitFirst(float seconds) {
    if (auto* s = seq()) s->WaitFirst(seconds);
    return *this;
}

Sequence& Sequence::Call(std::function<void()> fn) {
    if (auto* s = seq()) s->Call(std::move(fn));
    return *this;
}

Sequence& Sequence::CallFirst(std::function<void()> fn) {
    if (auto* s = seq()) s->CallFirst(std::move(fn));
    return *this;
}

Sequence& Sequence::CallAt(float atSeconds, std::function<void()> fn) {
    if (auto* s = seq()) s->CallAt(atSeconds, std::move(fn));
    return *this;
}

}  // namespace engine
