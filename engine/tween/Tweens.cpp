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

bool Run(const std::shared_ptr<TweenCore>& core, const char* what) {
    TweenModule* m = TweenModule::Current();
    if (!m) {
        LogError(std::string("Tweens::") + what + ": no running engine with a tween module");
        return false;
    }
    m->Add(core);
    return true;
}

template <class T, class Target>
Tween Value(const char* what, Target* target, std::function<T()> get, std::function<void(T)> set, T to,
            float duration, typename ValueTween<T>::Shaper shape = nullptr) {
    if (!target) {
        LogError(std::string("Tweens::") + what + ": the target is null");
        return {};
    }
    auto core = std::make_shared<ValueTween<T>>(std::move(get), std::move(set), to, duration);
    if (shape) core->SetShaper(std::move(shape));
    core->SetTarget(target);
    if (!Run(core, what)) return {};
    return Tween(core);
}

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

GameObject* ObjectOf(Transform* t) { return t ? &t->gameObject() : nullptr; }

ValueTween<float>::Shaper RotateShaper(RotateMode mode) {
    if (mode == RotateMode::FastBeyond360) return nullptr;
    return [](float& start, float& end) { start = end - std::remainder(end - start, 360.0f); };
}

Tween Shake(const char* what, Transform* t, std::function<Vec3()> get, std::function<void(Vec3)> set, float duration,
            std::vector<Vec3> path, bool snapping) {
    if (!t) {
        LogError(std::string("Tweens::") + what + ": the target is null");
        return {};
    }
    auto core = std::make_shared<ShakeTween>(std::move(get), std::move(set), duration, std::move(path), snapping);
    core->SetTarget(&t->gameObject());
    if (!Run(core, what)) return {};
    return Tween(core);
}

}  // namespace

// ---- transforms -------------------------------------------------------------------------------

Tween DOMove(Transform* t, Vec3 to, float duration) {
    return Value<Vec3>("DOMove", ObjectOf(t), [t] { return t->position(); }, [t](Vec3 v) { t->position(v); }, to, duration);
}

Tween DOMoveX(Transform* t, float to, float duration) {
    return Value<float>("DOMoveX", ObjectOf(t), [t] { return t->position().x; },
                        [t](float v) { Vec3 p = t->position(); p.x = v; t->position(p); }, to, duration);
}

Tween DOMoveY(Transform* t, float to, float duration) {
    return Value<float>("DOMoveY", ObjectOf(t), [t] { return t->position().y; },
                        [t](float v) { Vec3 p = t->position(); p.y = v; t->position(p); }, to, duration);
}

Tween DOLocalMove(Transform* t, Vec3 to, float duration) {
    return Value<Vec3>("DOLocalMove", ObjectOf(t), [t] { return t->localPosition(); },
                       [t](Vec3 v) { t->localPosition(v); }, to, duration);
}

Tween DOLocalMoveX(Transform* t, float to, float duration) {
    return Value<float>("DOLocalMoveX", ObjectOf(t), [t] { return t->localPosition().x; },
                        [t](float v) { Vec3 p = t->localPosition(); p.x = v; t->localPosition(p); }, to, duration);
}

Tween DOLocalMoveY(Transform* t, float to, float duration) {
    return Value<float>("DOLocalMoveY", ObjectOf(t), [t] { return t->localPosition().y; },
                        [t](float v) { Vec3 p = t->localPosition(); p.y = v; t->localPosition(p); }, to, duration);
}

Tween DOAnchorPos(RectTransform* t, Vec2 to, float duration) {
    return Value<Vec2>("DOAnchorPos", ObjectOf(t), [t] { return t->anchoredPosition; },
                       [t](Vec2 v) { t->anchoredPosition = v; }, to, duration);
}

Tween DOAnchorPosX(RectTransform* t, float to, float duration) {
    return Value<float>("DOAnchorPosX", ObjectOf(t), [t] { return t->anchoredPosition.x; },
                        [t](float v) { t->anchoredPosition.x = v; }, to, duration);
}

Tween DOAnchorPosY(RectTransform* t, float to, float duration) {
    return Value<float>("DOAnchorPosY", ObjectOf(t), [t] { return t->anchoredPosition.y; },
                        [t](float v) { t->anchoredPosition.y = v; }, to, duration);
}

Tween DOScale(Transform* t, float to, float duration) { return DOScale(t, Vec3{to, to, to}, duration); }

Tween DOScale(Transform* t, Vec3 to, float duration) {
    return Value<Vec3>("DOScale", ObjectOf(t), [t] { return t->localScale(); }, [t](Vec3 v) { t->localScale(v); }, to,
                       duration);
}

Tween DOScaleX(Transform* t, float to, float duration) {
    return Value<float>("DOScaleX", ObjectOf(t), [t] { return t->localScale().x; },
                        [t](float v) { Vec3 s = t->localScale(); s.x = v; t->localScale(s); }, to, duration);
}

Tween DOScaleY(Transform* t, float to, float duration) {
    return Value<float>("DOScaleY", ObjectOf(t), [t] { return t->localScale().y; },
                        [t](float v) { Vec3 s = t->localScale(); s.y = v; t->localScale(s); }, to, duration);
}

Tween DORotate(Transform* t, float toDegrees, float duration, RotateMode mode) {
    return Value<float>("DORotate", ObjectOf(t), [t] { return t->rotation(); }, [t](float v) { t->rotation(v); },
                        toDegrees, duration, RotateShaper(mode));
}

Tween DOLocalRotate(Transform* t, float toDegrees, float duration, RotateMode mode) {
    return Value<float>("DOLocalRotate", ObjectOf(t), [t] { return t->localRotation(); },
                        [t](float v) { t->localRotation(v); }, toDegrees, duration, RotateShaper(mode));
}

// ---- colours ----------------------------------------------------------------------------------

Tween DOFade(Graphic* g, float alpha, float duration) {
    return Value<float>("DOFade", g, [g] { return g->color.a; }, [g](float v) { g->color.a = v; }, alpha, duration);
}

Tween DOFade(SpriteRenderer* r, float alpha, float duration) {
    return Value<float>("DOFade", r, [r] { return r->color.a; }, [r](float v) { r->color.a = v; }, alpha, duration);
}

Tween DOFade(CanvasGroup* g, float alpha, float duration) {
    return Value<float>("DOFade", g, [g] { return g->alpha; }, [g](float v) { g->alpha = v; }, alpha, duration);
}

Tween DOColor(Graphic* g, Color to, float duration) {
    return Value<Color>("DOColor", g, [g] { return g->color; }, [g](Color v) { g->color = v; }, to, duration);
}

Tween DOColor(SpriteRenderer* r, Color to, float duration) {
    return Value<Color>("DOColor", r, [r] { return r->color; }, [r](Color v) { r->color = v; }, to, duration);
}

// ---- shakes and punches -----------------------------------------------------------------------

Tween DOShakePosition(Transform* t, float duration, float strength, int vibrato, float randomness, bool snapping,
                      bool fadeOut) {
    return DOShakePosition(t, duration, Vec3{strength, strength, 0}, vibrato, randomness, snapping, fadeOut);
}

Tween DOShakePosition(Transform* t, float duration, Vec3 strength, int vibrato, float randomness, bool snapping,
                      bool fadeOut) {
    return Shake("DOShakePosition", t, [t] { return t->localPosition(); }, [t](Vec3 v) { t->localPosition(v); },
                 duration, ShakeTween::ShakePath(duration, strength, vibrato, randomness, fadeOut), snapping);
}

Tween DOShakeScale(Transform* t, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
    return DOShakeScale(t, duration, Vec3{strength, strength, 0}, vibrato, randomness, fadeOut);
}

Tween DOShakeScale(Transform* t, float duration, Vec3 strength, int vibrato, float randomness, bool fadeOut) {
    return Shake("DOShakeScale", t, [t] { return t->localScale(); }, [t](Vec3 v) { t->localScale(v); }, duration,
                 ShakeTween::ShakePath(duration, strength, vibrato, randomness, fadeOut), false);
}

Tween DOShakeRotation(Transform* t, float duration, float strengthDegrees, int vibrato, float randomness,
                      bool fadeOut) {
    return Shake("DOShakeRotation", t, [t] { return Vec3{t->localRotation(), 0, 0}; },
                 [t](Vec3 v) { t->localRotation(v.x); }, duration,
                 ShakeTween::ShakePath(duration, Vec3{strengthDegrees, 0, 0}, vibrato, randomness, fadeOut), false);
}

Tween DOPunchPosition(Transform* t, Vec3 punch, float duration, int vibrato, float elasticity, bool snapping) {
    return Shake("DOPunchPosition", t, [t] { return t->localPosition(); }, [t](Vec3 v) { t->localPosition(v); },
                 duration, ShakeTween::PunchPath(duration, punch, vibrato, elasticity), snapping);
}

Tween DOPunchScale(Transform* t, Vec3 punch, float duration, int vibrato, float elasticity) {
    return Shake("DOPunchScale", t, [t] { return t->localScale(); }, [t](Vec3 v) { t->localScale(v); }, duration,
                 ShakeTween::PunchPath(duration, punch, vibrato, elasticity), false);
}

Tween DOPunchRotation(Transform* t, float punchDegrees, float duration, int vibrato, float elasticity) {
    return Shake("DOPunchRotation", t, [t] { return Vec3{t->localRotation(), 0, 0}; },
                 [t](Vec3 v) { t->localRotation(v.x); }, duration,
                 ShakeTween::PunchPath(duration, Vec3{punchDegrees, 0, 0}, vibrato, elasticity), false);
}

// ---- generic ----------------------------------------------------------------------------------

Tween To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration) {
    return Free<float>("To", std::move(getter), std::move(setter), to, duration);
}

Tween To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 to, float duration) {
    return Free<Vec2>("To", std::move(getter), std::move(setter), to, duration);
}

Tween To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 to, float duration) {
    return Free<Vec3>("To", std::move(getter), std::move(setter), to, duration);
}

Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color to, float duration) {
    return Free<Color>("To", std::move(getter), std::move(setter), to, duration);
}

Tween Float(float from, float to, float duration, std::function<void(float)> onUpdate) {
    auto sink = onUpdate ? std::move(onUpdate) : [](float) {};
    return Free<float>("Float", [from] { return from; }, std::move(sink), to, duration);
}

Tween DelayedCall(float seconds, std::function<void()> fn, bool unscaledTime) {
    auto core = std::make_shared<SequenceTween>();
    core->AppendInterval(seconds);
    if (fn) core->AppendCallback(std::move(fn));
    core->unscaled = unscaledTime;
    if (!Run(core, "DelayedCall")) return {};
    return Tween(core);
}

engine::Sequence Sequence() {
    auto core = std::make_shared<SequenceTween>();
    if (!Run(core, "Sequence")) return {};
    return engine::Sequence(core);
}

// ---- killing ----------------------------------------------------------------------------------

int Kill(GameObject* target, bool complete) {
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
