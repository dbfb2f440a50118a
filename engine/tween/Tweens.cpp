/*
 * Builds tweens from getter and setter lambdas and hands them to the current TweenModule.
 * Factories with a target go through OnTarget, or PathTween for shakes and punches; both refuse a
 * null target and tie the tween to it before Run adds it. Value and Ramp go through Free, which
 * ties nothing, while After and Sequence create sequence tweens directly. When a check or Run
 * fails, the caller gets an empty handle and the tween is dropped. The kill and count functions
 * just forward to the module and give 0 without one.
 */
#include "engine/tween/Tweens.h"

#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/SequenceTween.h"
#include "engine/tween/ShakeTween.h"
#include "engine/tween/TweenModule.h"
#include "engine/tween/ValueTween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine::Tweens {
namespace {

// Adds the tween to the current module, or logs under the factory's name and returns false. The
// module shares ownership, so a tween keeps running when the caller throws its handle away.
bool Run(const std::shared_ptr<TweenCore>& core, const char* what) {
    TweenModule* m = TweenModule::Current();
    if (!m) {
        LogError(std::string("Tweens::") + what + ": no running engine with a tween module");
        return false;
    }
    m->Add(core);
    return true;
}

// T is the type of the animated value and Target the object whose life bounds the tween. The
// lambdas passed in may have captured a null pointer; they are not called before the check below,
// which returns first.
template <class T, class Target>
Tween OnTarget(const char* what, Target* target, std::function<T()> get, std::function<void(T)> set, T to,
               float duration, typename ValueTween<T>::Shaper shape = nullptr) {
    if (!target) {
        LogError(std::string("Tweens::") + what + ": the target is null");
        return {};
    }
    auto core = std::make_shared<ValueTween<T>>(std::move(get), std::move(set), to, duration);
    if (shape) core->SetShaper(std::move(shape));
    // Tied before Run, so the module never holds a tween of this kind without its target.
    core->TieTo(target);
    if (!Run(core, what)) return {};
    return Tween(core);
}

// For values with no known target. Whatever the getter and setter captured must stay valid until
// the tween ends, unless the caller ties the returned handle to an object.
template <class T>
Tween Free(const char* what, std::function<T()> get, std::function<void(T)> set, T to, float duration) {
    if (!get || !set) {
        LogError(std::string("Tweens::") + what + ": a getter and a setter are needed");
        return {};
    }
    auto core = std::make_shared<ValueTween<T>>(std::move(get), std::move(set), to, duration);
    if (!Run(core, what)) return {};
    return Tween(core);
}

// Passes null on instead of dereferencing it, so that a null transform reaches the check in
// OnTarget and is logged there under the right name.
GameObject* ObjectOf(Transform* t) { return t ? &t->gameObject() : nullptr; }

// An empty shaper for Full makes OnTarget skip SetShaper, which leaves the whole difference
// between the two angles in place.
ValueTween<float>::Shaper RotateShaper(Turn mode) {
    if (mode == Turn::Full) return nullptr;
    // Moves the start, not the end, by whole turns, so the tween still finishes on the exact angle
    // asked for. From 350 to 10 the difference is -340, its remainder is 20 and the start becomes
    // -10: a turn of 20 degrees forward. The remainder lies within -180 to 180.
    return [](float& start, float& end) { start = end - std::remainder(end - start, 360.0f); };
}

// Shared by shakes and punches. Scale and position use all of the Vec3, angles only its x. The
// path arrives ready made, so it is computed even when the transform turns out to be null.
Tween PathTween(const char* what, Transform* t, std::function<Vec3()> get, std::function<void(Vec3)> set, float duration,
                std::vector<Vec3> path, bool snapping) {
    if (!t) {
        LogError(std::string("Tweens::") + what + ": the target is null");
        return {};
    }
    auto core = std::make_shared<ShakeTween>(std::move(get), std::move(set), duration, std::move(path), snapping);
    // Tied to the game object, not the transform, as ObjectOf does for the plain transform tweens;
    // killing by object therefore finds both kinds.
    core->TieTo(&t->gameObject());
    if (!Run(core, what)) return {};
    return Tween(core);
}

}  // namespace

// ---- transforms -------------------------------------------------------------------------------

Tween Move(Transform* t, Vec3 to, float duration) {
    // Writes all three axes at each step, so it overrides a MoveX or MoveY that runs on the same
    // transform and was updated earlier in the frame.
    return OnTarget<Vec3>("Move", ObjectOf(t), [t] { return t->position(); }, [t](Vec3 v) { t->position(v); }, to, duration);
}

Tween MoveX(Transform* t, float to, float duration) {
    // The setter reads the position again at each step and replaces x alone. Changes made to y and
    // z in the meantime survive, so MoveX and MoveY can run side by side with different durations.
    return OnTarget<float>("MoveX", ObjectOf(t), [t] { return t->position().x; },
                           [t](float v) { Vec3 p = t->position(); p.x = v; t->position(p); }, to, duration);
}

Tween MoveY(Transform* t, float to, float duration) {
    return OnTarget<float>("MoveY", ObjectOf(t), [t] { return t->position().y; },
                           [t](float v) { Vec3 p = t->position(); p.y = v; t->position(p); }, to, duration);
}

Tween MoveLocal(Transform* t, Vec3 to, float duration) {
    // Reads and writes the position relative to the parent, so the target stays correct while the
    // parent itself moves.
    return OnTarget<Vec3>("MoveLocal", ObjectOf(t), [t] { return t->localPosition(); },
                          [t](Vec3 v) { t->localPosition(v); }, to, duration);
}

Tween MoveLocalX(Transform* t, float to, float duration) {
    return OnTarget<float>("MoveLocalX", ObjectOf(t), [t] { return t->localPosition().x; },
                           [t](float v) { Vec3 p = t->localPosition(); p.x = v; t->localPosition(p); }, to, duration);
}

Tween MoveLocalY(Transform* t, float to, float duration) {
    return OnTarget<float>("MoveLocalY", ObjectOf(t), [t] { return t->localPosition().y; },
                           [t](float v) { Vec3 p = t->localPosition(); p.y = v; t->localPosition(p); }, to, duration);
}

Tween Anchor(RectTransform* t, Vec2 to, float duration) {
    // Assigns both coordinates of the public field; use AnchorX and AnchorY together when the axes
    // need separate timing.
    return OnTarget<Vec2>("Anchor", ObjectOf(t), [t] { return t->anchoredPosition; },
                          [t](Vec2 v) { t->anchoredPosition = v; }, to, duration);
}

Tween AnchorX(RectTransform* t, float to, float duration) {
    return OnTarget<float>("AnchorX", ObjectOf(t), [t] { return t->anchoredPosition.x; },
                           [t](float v) { t->anchoredPosition.x = v; }, to, duration);
}

Tween AnchorY(RectTransform* t, float to, float duration) {
    return OnTarget<float>("AnchorY", ObjectOf(t), [t] { return t->anchoredPosition.y; },
                           [t](float v) { t->anchoredPosition.y = v; }, to, duration);
}

// The braces build a Vec3, which selects the overload below, so this does not call itself.
Tween Scale(Transform* t, float to, float duration) { return Scale(t, Vec3{to, to, to}, duration); }

Tween Scale(Transform* t, Vec3 to, float duration) {
    return OnTarget<Vec3>("Scale", ObjectOf(t), [t] { return t->localScale(); }, [t](Vec3 v) { t->localScale(v); }, to,
                          duration);
}

Tween ScaleX(Transform* t, float to, float duration) {
    // As with MoveX, the current scale is read back at each step to keep the other two axes.
    return OnTarget<float>("ScaleX", ObjectOf(t), [t] { return t->localScale().x; },
                           [t](float v) { Vec3 s = t->localScale(); s.x = v; t->localScale(s); }, to, duration);
}

Tween ScaleY(Transform* t, float to, float duration) {
    return OnTarget<float>("ScaleY", ObjectOf(t), [t] { return t->localScale().y; },
                           [t](float v) { Vec3 s = t->localScale(); s.y = v; t->localScale(s); }, to, duration);
}

Tween Rotate(Transform* t, float toDegrees, float duration, Turn mode) {
    // The shaped start may lie outside the usual range of angles, such as -10 for 350, so the
    // setter can receive negative degrees or values above 360.
    return OnTarget<float>("Rotate", ObjectOf(t), [t] { return t->rotation(); }, [t](float v) { t->rotation(v); },
                           toDegrees, duration, RotateShaper(mode));
}

Tween RotateLocal(Transform* t, float toDegrees, float duration, Turn mode) {
    // The shaper works on the local angle here, so the shortest way is measured relative to the
    // parent.
    return OnTarget<float>("RotateLocal", ObjectOf(t), [t] { return t->localRotation(); },
                           [t](float v) { t->localRotation(v); }, toDegrees, duration, RotateShaper(mode));
}

// ---- colours ----------------------------------------------------------------------------------

Tween Fade(Graphic* g, float alpha, float duration) {
    // Tied to the graphic itself, not to its game object, so the tween can be killed by component.
    // Only alpha is written; red, green and blue may be changed meanwhile.
    return OnTarget<float>("Fade", g, [g] { return g->color.a; }, [g](float v) { g->color.a = v; }, alpha, duration);
}

Tween Fade(SpriteRenderer* r, float alpha, float duration) {
    return OnTarget<float>("Fade", r, [r] { return r->color.a; }, [r](float v) { r->color.a = v; }, alpha, duration);
}

Tween Fade(CanvasGroup* g, float alpha, float duration) {
    // Animates the group's own alpha and leaves the colours of the elements below it untouched.
    return OnTarget<float>("Fade", g, [g] { return g->alpha; }, [g](float v) { g->alpha = v; }, alpha, duration);
}

Tween Tint(Graphic* g, Color to, float duration) {
    // Writes all four channels. The alpha of the target colour counts too, so a Fade running on
    // the same graphic competes with this tween.
    return OnTarget<Color>("Tint", g, [g] { return g->color; }, [g](Color v) { g->color = v; }, to, duration);
}

Tween Tint(SpriteRenderer* r, Color to, float duration) {
    return OnTarget<Color>("Tint", r, [r] { return r->color; }, [r](Color v) { r->color = v; }, to, duration);
}

// ---- shakes and punches -----------------------------------------------------------------------

Tween Shake(Transform* t, float duration, float strength, int vibrato, float randomness, bool snapping,
            bool fadeOut) {
    // A single strength leaves z at 0, which keeps the shake in the plane; the Vec3 overload can
    // move z as well.
    return Shake(t, duration, Vec3{strength, strength, 0}, vibrato, randomness, snapping, fadeOut);
}

Tween Shake(Transform* t, float duration, Vec3 strength, int vibrato, float randomness, bool snapping,
            bool fadeOut) {
    // The path is generated once, at this call, from the duration and the other settings. Later
    // changes to those variables in the caller have no effect on the running shake.
    return PathTween("Shake", t, [t] { return t->localPosition(); }, [t](Vec3 v) { t->localPosition(v); },
                     duration, ShakeTween::ShakePath(duration, strength, vibrato, randomness, fadeOut), snapping);
}

Tween ShakeScale(Transform* t, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
    return ShakeScale(t, duration, Vec3{strength, strength, 0}, vibrato, randomness, fadeOut);
}

Tween ShakeScale(Transform* t, float duration, Vec3 strength, int vibrato, float randomness, bool fadeOut) {
    // Snapping is off for scales and angles; rounding to whole units would turn a scale of 1.2
    // into 1 and hide small shakes.
    return PathTween("ShakeScale", t, [t] { return t->localScale(); }, [t](Vec3 v) { t->localScale(v); }, duration,
                     ShakeTween::ShakePath(duration, strength, vibrato, randomness, fadeOut), false);
}

Tween ShakeAngle(Transform* t, float duration, float strengthDegrees, int vibrato, float randomness,
                 bool fadeOut) {
    // The angle travels in x because ShakeTween works on Vec3 values. Strength is placed in x to
    // match, and the setter ignores y and z.
    return PathTween("ShakeAngle", t, [t] { return Vec3{t->localRotation(), 0, 0}; },
                     [t](Vec3 v) { t->localRotation(v.x); }, duration,
                     ShakeTween::ShakePath(duration, Vec3{strengthDegrees, 0, 0}, vibrato, randomness, fadeOut), false);
}

Tween Punch(Transform* t, Vec3 punch, float duration, int vibrato, float elasticity, bool snapping) {
    // Differs from Shake only in the path: PunchPath takes the punch vector and elasticity in
    // place of strength and randomness.
    return PathTween("Punch", t, [t] { return t->localPosition(); }, [t](Vec3 v) { t->localPosition(v); },
                     duration, ShakeTween::PunchPath(duration, punch, vibrato, elasticity), snapping);
}

Tween PunchScale(Transform* t, Vec3 punch, float duration, int vibrato, float elasticity) {
    return PathTween("PunchScale", t, [t] { return t->localScale(); }, [t](Vec3 v) { t->localScale(v); }, duration,
                     ShakeTween::PunchPath(duration, punch, vibrato, elasticity), false);
}

Tween PunchAngle(Transform* t, float punchDegrees, float duration, int vibrato, float elasticity) {
    // Uses the same packing as ShakeAngle: getter, punch and setter must agree on x as the slot
    // for the angle.
    return PathTween("PunchAngle", t, [t] { return Vec3{t->localRotation(), 0, 0}; },
                     [t](Vec3 v) { t->localRotation(v.x); }, duration,
                     ShakeTween::PunchPath(duration, Vec3{punchDegrees, 0, 0}, vibrato, elasticity), false);
}

// ---- generic ----------------------------------------------------------------------------------

Tween Value(std::function<float()> getter, std::function<void(float)> setter, float to, float duration) {
    return Free<float>("Value", std::move(getter), std::move(setter), to, duration);
}

Tween Value(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 to, float duration) {
    return Free<Vec2>("Value", std::move(getter), std::move(setter), to, duration);
}

Tween Value(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 to, float duration) {
    return Free<Vec3>("Value", std::move(getter), std::move(setter), to, duration);
}

Tween Value(std::function<Color()> getter, std::function<void(Color)> setter, Color to, float duration) {
    return Free<Color>("Value", std::move(getter), std::move(setter), to, duration);
}

Tween Ramp(float from, float to, float duration, std::function<void(float)> onStep) {
    // An empty onStep becomes a function that does nothing, because Free would reject an empty
    // setter. The tween then still runs for its full duration and can serve as a timer.
    auto sink = onStep ? std::move(onStep) : [](float) {};
    // The getter returns the captured constant, so the start does not depend on when the first
    // update happens.
    return Free<float>("Ramp", [from] { return from; }, std::move(sink), to, duration);
}

Tween After(float seconds, std::function<void()> fn, bool unscaledTime) {
    auto core = std::make_shared<SequenceTween>();
    // The wait goes in before the call, which places fn at the end of the delay. Without fn the
    // sequence still lasts the given seconds.
    core->Wait(seconds);
    if (fn) core->Call(std::move(fn));
    // Set before the tween is added; the module reads this flag at each update to choose which
    // delta to pass.
    core->unscaled = unscaledTime;
    if (!Run(core, "After")) return {};
    return Tween(core);
}

// The return type is qualified because this function hides the class name inside the namespace.
// The sequence is added while still empty and is not advanced during this call, so the caller can
// fill it right away.
engine::Sequence Sequence() {
    auto core = std::make_shared<SequenceTween>();
    if (!Run(core, "Sequence")) return {};
    return engine::Sequence(core);
}

// ---- killing ----------------------------------------------------------------------------------

int Kill(GameObject* target, bool complete) {
    // A missing engine is no error here: there is nothing to kill, so the result is 0 and nothing
    // is logged.
    TweenModule* m = TweenModule::Current();
    return m ? m->Kill(target, complete) : 0;
}

int Kill(Component* target, bool complete) {
    TweenModule* m = TweenModule::Current();
    return m ? m->Kill(target, complete) : 0;
}

int KillAll(bool complete) {
    TweenModule* m = TweenModule::Current();
    return m ? m->KillAll(complete) : 0;
}

std::size_t ActiveCount() {
    TweenModule* m = TweenModule::Current();
    return m ? m->activeCount() : 0;
}

}  // namespace engine::Tweens
