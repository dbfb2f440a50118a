#include "engine/tween/Sequence.h"

#include "engine/tween/SequenceTween.h"

namespace engine {

Sequence::Sequence(std::shared_ptr<SequenceTween> core) : Tween(std::move(core)) {}

SequenceTween* Sequence::seq() const { return static_cast<SequenceTween*>(core().get()); }

Sequence& Sequence::Append(const Tween& t) {
    if (auto* s = seq()) s->Append(t.core());
    return *this;
}

Sequence& Sequence::Join(const Tween& t) {
    if (auto* s = seq()) s->Join(t.core());
    return *this;
}

Sequence& Sequence::Prepend(const Tween& t) {
    if (auto* s = seq()) s->Prepend(t.core());
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, const Tween& t) {
    if (auto* s = seq()) s->Insert(atSeconds, t.core());
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (auto* s = seq()) s->AppendInterval(seconds);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (auto* s = seq()) s->PrependInterval(seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    if (auto* s = seq()) s->AppendCallback(std::move(fn));
    return *this;
}

Sequence& Sequence::PrependCallback(std::function<void()> fn) {
    if (auto* s = seq()) s->PrependCallback(std::move(fn));
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> fn) {
    if (auto* s = seq()) s->InsertCallback(atSeconds, std::move(fn));
    return *this;
}

}  // namespace engine
