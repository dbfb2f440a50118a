/*
 * Animates one value of type T from a start to an end through a getter and a setter. Startup fixes
 * both ends from the current value, unless MakeFrom has already done so, and Render then turns a
 * position in time into a loop, an eased fraction and finally a written value. Release drops the
 * callbacks, after which the other methods do nothing.
 */
#pragma once
#include <functional>
#include <utility>

#include "engine/core/Math.h"
#include "engine/render/Color.h"
#include "engine/tween/TweenCore.h"

namespace engine {

// Arithmetic the value tweens need, for float, Vec2, Vec3 and Color.
namespace tweenvalue {
inline float Add(float a, float b) { return a + b; }
inline float Sub(float a, float b) { return a - b; }
inline float Mul(float a, float s) { return a * s; }
inline Vec2 Add(Vec2 a, Vec2 b) { return a + b; }
inline Vec2 Sub(Vec2 a, Vec2 b) { return a - b; }
inline Vec2 Mul(Vec2 a, float s) { return a * s; }
inline Vec3 Add(Vec3 a, Vec3 b) { return a + b; }
inline Vec3 Sub(Vec3 a, Vec3 b) { return a - b; }
inline Vec3 Mul(Vec3 a, float s) { return a * s; }
inline Color Add(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
inline Color Sub(Color a, Color b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
inline Color Mul(Color a, float s) { return {a.r * s, a.g * s, a.b * s, a.a * s}; }
}  // namespace tweenvalue

// A tween of one value read and written through a getter and a setter. The start value is read
// when the tween starts (its first update after the delay); the ends are written exactly.
template <class T>
class ValueTween : public TweenCore {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;
    // Adjusts start and end once they are known (rotation modes).
    using Shaper = std::function<void(T& start, T& end)>;

    ValueTween(Getter get, Setter set, T endValue, double duration)
        : TweenCore(duration), _get(std::move(get)), _set(std::move(set)), _endValue(endValue) {}

    void SetShaper(Shaper s) { _shape = std::move(s); }

    // Swaps the direction: the given value becomes the start and the current one the end. With a
    // current value of 10 and a relative 3, it runs from 13 to 10. The start is written at once,
    // so the target does not show its old value during a delay.
    bool MakeFrom(bool fromRelative) override {
        if (started || !_get || !_set) return false;
        T now = _get();
        _start = relative || fromRelative ? tweenvalue::Add(now, _endValue) : _endValue;
        _end = now;
        if (_shape) _shape(_start, _end);
        _fromSet = true;
        _set(_start);
        return true;
    }

    // Clearing the functions also frees whatever they captured, even while a handle keeps the
    // tween itself alive.
    void Release() override {
        TweenCore::Release();
        _get = nullptr;
        _set = nullptr;
        _shape = nullptr;
    }

    T startValue() const { return _start; }
    T endValue() const { return _end; }

protected:
    void Startup() override {
        if (_fromSet) return;
        if (!_get) return;
        _start = _get();
        _end = relative ? tweenvalue::Add(_start, _endValue) : _endValue;
        if (_shape) _shape(_start, _end);
    }

    void Render(double, double pos, bool final) override {
        if (!_set) return;
        LoopPoint lp = Locate(pos, final);
        // Odd loops run backwards: a fraction of 0.25 in loop 1 becomes 0.75.
        double x = loopMode == Loop::PingPong && lp.loop % 2 == 1 ? 1 - lp.fraction : lp.fraction;
        float e = x >= 1 ? 1.0f : (x <= 0 ? 0.0f : Evaluate(ease, static_cast<float>(x), easeParam, easePeriod));
        T a = _start, b = _end;
        // Each loop starts where the last one ended: from 0 to 10, loop 2 runs from 20 to 30.
        if (loopMode == Loop::Accumulate && lp.loop > 0) {
            T change = tweenvalue::Sub(_end, _start);
            a = tweenvalue::Add(_start, tweenvalue::Mul(change, static_cast<float>(lp.loop)));
            b = tweenvalue::Add(a, change);
        }
        // The ends are written directly, since a + (b - a) can miss b through rounding. Eased
        // values outside 0 to 1 are not clamped and overshoot.
        if (e == 1)
            _set(b);
        else if (e == 0)
            _set(a);
        else
            _set(tweenvalue::Add(a, tweenvalue::Mul(tweenvalue::Sub(b, a), e)));
    }

private:
    Getter _get;
    Setter _set;
    Shaper _shape;
    T _endValue;
    T _start{};
    T _end{};
    bool _fromSet = false;
};

}  // namespace engine
