#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/TweenCore.h"

namespace engine {

// A timeline of nested tweens and callbacks, run as one tween. In one step every nested
// start, end and callback passed is visited in time order, tweens before callbacks at the same
// instant; each callback runs once per loop. Nested tweens that did not change are not
// written again; of those that did, the one starting latest among those reached writes last,
// so chained tweens of one value hand over cleanly in both directions. Ease is not applied to
// a sequence.
class SequenceTween : public TweenCore {
public:
    SequenceTween() : TweenCore(0) { ease = Ease::Linear; }

    // Editing works until the sequence starts; each returns false (with a warning) when the
    // item is not taken.
    bool Add(const std::shared_ptr<TweenCore>& t);
    bool With(const std::shared_ptr<TweenCore>& t);
    bool AddFirst(const std::shared_ptr<TweenCore>& t);
    bool At(double at, const std::shared_ptr<TweenCore>& t);
    bool Wait(double seconds);
    bool WaitFirst(double seconds);
    bool Call(std::function<void()> fn);
    bool CallFirst(std::function<void()> fn);
    bool CallAt(double at, std::function<void()> fn);

    std::size_t itemCount() const { return _items.size(); }
    int KillNested(const GameObject* obj, const Component* c) override;
    void Release() override;

protected:
    void Render(double prev, double pos, bool final) override;

private:
    struct Item {
        double start = 0;
        double length = 0;  // 0 for callbacks
        std::shared_ptr<TweenCore> tween;
        std::function<void()> callback;
        bool fired = false;  // callbacks: already run in this loop
    };

    bool Editable(const char* what) const;
    bool Adopt(const std::shared_ptr<TweenCore>& t, const char* what);
    void Place(double at, const std::shared_ptr<TweenCore>& t, bool setsInsertPoint);
    void Shift(double by);
    void Sort();
    void NewPass();
    double StartHead(int loop) const;
    double EndHead(int loop) const;
    bool Backward(int loop) const { return loopMode == Loop::PingPong && loop % 2 == 1; }
    void MoveHead(double to);
    void ApplyAt(double head);
    void FireUpTo(double head);
    void FireDownTo(double head);

    std::vector<Item> _items;  // by start time, stable
    double _lastInsert = 0;
    bool _rendered = false;
    int _loop = 0;
    double _head = 0;
};

}  // namespace engine
