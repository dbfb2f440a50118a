/*
 * Plays a list of nested tweens and callbacks as one tween. Edits before the start keep _items
 * sorted by start time and _duration long enough to cover them. Render turns a position into a
 * loop and a local time, plays out the loops in between, and leaves travel inside a loop to
 * MoveHead, which stops at nested starts, ends and callbacks. At each stop ApplyAt writes tween
 * values before callbacks fire. Code run on the way can end the sequence, so IsActive is tested
 * again after such calls.
 */
#include "engine/tween/SequenceTween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"

namespace engine {

bool SequenceTween::Editable(const char* what) const {
    if (!IsActive() || started) {
        LogWarning(std::string("Sequence::") + what + ": the sequence has already started or ended; ignored");
        return false;
    }
    return true;
}

// The null test comes first because the later ones dereference t. Setting owner makes
// TweenCore::Advance and Complete return early, so from then on the sequence moves the tween
// through SetLocal.
bool SequenceTween::Adopt(const std::shared_ptr<TweenCore>& t, const char* what) {
    if (!Editable(what)) return false;
    std::string why;
    if (!t)
        why = "an empty tween";
    else if (t.get() == this)
        why = "the sequence itself";
    else if (t->owner)
        why = "a tween already in a sequence";
    else if (!t->IsActive())
        why = "a tween that has ended";
    else if (t->started)
        why = "a tween that is already running";
    if (!why.empty()) {
        LogWarning(std::string("Sequence::") + what + ": cannot take " + why + "; ignored");
        return false;
    }
    // An endless tween would make NestedLength, and with it _duration, infinite, so loops is cut
    // to 1 before any length is taken.
    if (!t->finite()) {
        LogWarning(std::string("Sequence::") + what + ": infinite loops inside a sequence play once");
        t->loops = 1;
    }
    t->owner = this;
    return true;
}

void SequenceTween::Sort() {
    // Stable, so items that share a start keep their list order, which decides who writes or fires
    // first among them.
    std::stable_sort(_items.begin(), _items.end(), [](const Item& a, const Item& b) { return a.start < b.start; });
}

// The length is stored once, which works because Tween refuses Delay and Loops after a tween has
// an owner. _duration grows only when the tween ends past it: with _duration 2, a tween of length
// 1.5 placed at 1 makes it 2.5, while one of length 0.5 leaves it at 2.
void SequenceTween::Place(double at, const std::shared_ptr<TweenCore>& t, bool setsInsertPoint) {
    Item it;
    it.start = std::max(0.0, at);
    it.length = t->NestedLength();
    it.tween = t;
    _items.push_back(std::move(it));
    if (setsInsertPoint) _lastInsert = std::max(0.0, at);
    _duration = std::max(_duration, std::max(0.0, at) + t->NestedLength());
    Sort();
}

// The insert point moves along with the items, so a later With still lines up with the same tween.
void SequenceTween::Shift(double by) {
    for (auto& it : _items) it.start += by;
    _duration += by;
    _lastInsert += by;
}

bool SequenceTween::Add(const std::shared_ptr<TweenCore>& t) {
    if (!Adopt(t, "Add")) return false;
    Place(_duration, t, true);
    return true;
}

bool SequenceTween::With(const std::shared_ptr<TweenCore>& t) {
    if (!Adopt(t, "With")) return false;
    Place(_lastInsert, t, false);
    return true;
}

bool SequenceTween::At(double at, const std::shared_ptr<TweenCore>& t) {
    if (!Adopt(t, "At")) return false;
    Place(at, t, true);
    return true;
}

bool SequenceTween::AddFirst(const std::shared_ptr<TweenCore>& t) {
    if (!Adopt(t, "AddFirst")) return false;
    // Shifting before the insert keeps the new item itself at 0. It goes in front of others that
    // start at 0, so the list stays sorted without a call to Sort.
    Shift(t->NestedLength());
    Item it;
    it.length = t->NestedLength();
    it.tween = t;
    _items.insert(_items.begin(), std::move(it));
    _lastInsert = 0;
    return true;
}

bool SequenceTween::Wait(double seconds) {
    if (!Editable("Wait")) return false;
    // Only the end moves and no item is stored; the next Add begins after the gap. A negative wait
    // counts as 0.
    _duration += std::max(0.0, seconds);
    return true;
}

bool SequenceTween::WaitFirst(double seconds) {
    if (!Editable("WaitFirst")) return false;
    Shift(std::max(0.0, seconds));
    return true;
}

bool SequenceTween::Call(std::function<void()> fn) { return CallAt(_duration, std::move(fn)); }

bool SequenceTween::CallFirst(std::function<void()> fn) {
    if (!Editable("CallFirst")) return false;
    Item it;
    it.callback = std::move(fn);
    _items.insert(_items.begin(), std::move(it));
    return true;
}

bool SequenceTween::CallAt(double at, std::function<void()> fn) {
    if (!Editable("CallAt")) return false;
    Item it;
    it.start = std::max(0.0, at);
    it.callback = std::move(fn);
    // A callback past the end stretches the sequence, or the head would never get there.
    _duration = std::max(_duration, it.start);
    _items.push_back(std::move(it));
    Sort();
    return true;
}

// A matching tween is flagged and counted as one, without searching inside it; otherwise the
// search goes on into nested sequences. Killed items stay in the list, so the timeline keeps its
// length and ApplyAt skips them.
int SequenceTween::KillNested(const GameObject* obj, const Component* c) {
    int n = 0;
    for (auto& it : _items) {
        if (!it.tween || !it.tween->IsActive()) continue;
        if ((obj && it.tween->TargetIs(obj)) || (c && it.tween->TargetIs(c))) {
            it.tween->killed = true;
            ++n;
        } else {
            n += it.tween->KillNested(obj, c);
        }
    }
    return n;
}

void SequenceTween::Release() {
    TweenCore::Release();
    for (auto& it : _items) {
        it.callback = nullptr;
        if (it.tween) it.tween->Release();
    }
}

// ---- playing ----------------------------------------------------------------------------------

double SequenceTween::StartHead(int loop) const { return Backward(loop) ? _duration : 0; }
// Odd PingPong loops run from _duration down to 0, so their start and end heads trade places.
double SequenceTween::EndHead(int loop) const { return Backward(loop) ? 0 : _duration; }

void SequenceTween::NewPass() {
    for (auto& it : _items) {
        it.fired = false;
        if (it.tween) it.tween->NewPass();
    }
}

void SequenceTween::Render(double prev, double pos, bool final) {
    const int n = LoopCount();
    if (!_rendered) {
        _rendered = true;
        _loop = 0;
        _head = 0;
        NewPass();
    }
    int loop;
    double local;
    // There is no usable length to divide by here. With 3 loops the final target is loop 2, so the
    // catch-up below still passes through loops 0 and 1 and runs their callbacks.
    if (instant()) {
        loop = final ? std::max(1, n) - 1 : 0;
        local = 0;
    } else if (final) {
        // An endless sequence is completed at a loop boundary, where floor would name the next
        // loop. With duration 2 and pos 6, rounding gives 3, and minus 1 that is loop 2, shown at
        // its end.
        loop = n > 0 ? n - 1 : std::max(0, static_cast<int>(std::llround(pos / _duration)) - 1);
        local = _duration;
    } else {
        loop = static_cast<int>(std::floor(pos / _duration));
        local = pos - loop * _duration;
        if (n > 0 && loop >= n) {
            loop = n - 1;
            local = _duration;
        }
    }
    local = std::clamp(local, 0.0, _duration);
    const bool restart = loopMode != Loop::PingPong;  // Accumulate plays as Restart here
    if (pos >= prev) {
        // A long step may skip whole loops. Each is played to its end first, so its remaining
        // callbacks still run before NewPass clears the flags.
        while (_loop < loop) {
            MoveHead(EndHead(_loop));
            if (!IsActive()) return;
            ++_loop;
            NewPass();
            // Restart jumps the head to 0 and rewinds the nested tweens. PingPong needs no jump,
            // as the next loop begins where this one ended.
            if (restart) {
                _head = 0;
                ApplyAt(0);
                if (!IsActive()) return;
            }
        }
    } else {
        while (_loop > loop) {
            MoveHead(StartHead(_loop));
            if (!IsActive()) return;
            --_loop;
            NewPass();
            if (restart) {
                _head = _duration;
                ApplyAt(_duration);
                if (!IsActive()) return;
            }
        }
    }
    // With duration 2 and local 0.5, a backward loop puts the head at 1.5.
    MoveHead(Backward(_loop) ? _duration - local : local);
}

// Walks from event to event instead of jumping, so a big step gives the same order as small ones.
// Take tween A over 0 to 1, a callback at 1 and tween B over 1 to 3, moving from 0 to 2: the walk
// stops at 1, ends A, starts B and runs the callback, then finds 3 beyond the target and applies
// 2.
void SequenceTween::MoveHead(double to) {
    constexpr double kNone = std::numeric_limits<double>::infinity();
    const double from = _head;
    if (to >= from) {
        // A callback right at the old head, such as one at 0 on the first move, runs before the
        // tweens move on. Its fired flag prevents a second run.
        FireUpTo(from);
        double cur = from;
        while (IsActive()) {
            // The nearest start, end or callback after cur, up to `to`.
            double next = kNone;
            for (auto& it : _items) {
                if (it.start > cur && it.start < next) next = it.start;
                double end = it.start + it.length;
                if (it.tween && end > cur && end < next) next = end;
            }
            // An event exactly at the target is left to the final ApplyAt and FireUpTo below. The
            // infinite kNone also ends the walk here when no event remains.
            if (next >= to) break;
            _head = next;
            ApplyAt(next);
            if (!IsActive()) return;
            FireUpTo(next);
            cur = next;
        }
        if (!IsActive()) return;
        _head = to;
        ApplyAt(to);
        if (IsActive()) FireUpTo(to);
    } else {
        FireDownTo(from);
        double cur = from;
        while (IsActive()) {
            double next = -kNone;
            for (auto& it : _items) {
                if (it.start < cur && it.start > next) next = it.start;
                double end = it.start + it.length;
                if (it.tween && end < cur && end > next) next = end;
            }
            if (next <= to) break;
            _head = next;
            ApplyAt(next);
            if (!IsActive()) return;
            FireDownTo(next);
            cur = next;
        }
        if (!IsActive()) return;
        _head = to;
        ApplyAt(to);
        if (IsActive()) FireDownTo(to);
    }
}

void SequenceTween::ApplyAt(double head) {
    // Tweens still ahead go back to their start (the earliest one last), then the reached ones
    // in start order, so the latest-starting reached tween writes last.
    for (std::size_t k = _items.size(); k-- > 0 && IsActive();) {
        Item& it = _items[k];
        // Tweens that have not started are left out, because SetLocal(0) could start one and read
        // its start value too early.
        if (it.tween && !it.tween->killed && it.tween->started && head < it.start) it.tween->SetLocal(0);
    }
    for (std::size_t k = 0; k < _items.size() && IsActive(); ++k) {
        Item& it = _items[k];
        // The cap at length holds a finished tween at its end.
        if (it.tween && !it.tween->killed && head >= it.start)
            it.tween->SetLocal(std::min(head - it.start, it.length));
    }
}

void SequenceTween::FireUpTo(double head) {
    for (std::size_t k = 0; k < _items.size() && IsActive(); ++k) {
        Item& it = _items[k];
        if (it.tween || it.fired || it.start > head + kTimeEpsilon) continue;
        it.fired = true;
        if (it.callback) {
            // Runs a copy, since destroying a function while it executes is undefined, and Release
            // clears it.callback.
            auto fn = it.callback;
            fn();
        }
    }
}

void SequenceTween::FireDownTo(double head) {
    // Goes from the back, so callbacks at the same instant also run in reverse order.
    for (std::size_t k = _items.size(); k-- > 0 && IsActive();) {
        Item& it = _items[k];
        if (it.tween || it.fired || it.start < head - kTimeEpsilon) continue;
        it.fired = true;
        if (it.callback) {
            auto fn = it.callback;
            fn();
        }
    }
}

}  // namespace engine
