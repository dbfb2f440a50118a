/*
 * Starts shake and zoom tweens on the component's own object, through presets that take just a
 * duration. Both shakes share one helper, which chooses the position to move by whether the object
 * has a rect transform.
 */
#include "game/scales/VFX.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/tween/ShakeTween.h"
#include "engine/tween/TweenModule.h"
#include "engine/tween/Tweens.h"

namespace {
constexpr int kVibrato = 10;
constexpr float kRandomness = 90;
}  // namespace

void VFX::Shake(float duration, engine::Vec3 strength) {
    engine::RectTransform* rect = gameObject().rectTransform();
    if (!rect) {
        engine::Tweens::Shake(&transform(), duration, strength, kVibrato, kRandomness, false, true);
        return;
    }
    engine::TweenModule* module = engine::TweenModule::Current();
    if (!module) return;
    // The two callbacks hold a bare pointer to the rect, which is why the tween is tied to the
    // object below. Only x and y are written back; the z part of a shake is dropped.
    auto core = std::make_shared<engine::ShakeTween>(
        [rect] { return engine::Vec3(rect->anchoredPosition); },
        [rect](engine::Vec3 v) { rect->anchoredPosition = v.xy(); }, duration,
        engine::ShakeTween::ShakePath(duration, strength, kVibrato, kRandomness, true), false);
    core->TieTo(&gameObject());
    module->Add(core);
}

void VFX::SetVerticalEasyShake(float duration) { Shake(duration, {0, 3, 0}); }
void VFX::SetEasyShake(float duration) { Shake(duration, {3, 3, 3}); }
// Ends at scale 1.5; nothing here brings the earlier scale back.
void VFX::SetZoom(float duration) { engine::Tweens::Scale(&transform(), 1.5f, duration); }

void VFX::Bind(engine::ClassBinder<VFX>& b) {
    b.method("SetVerticalEasyShake", &VFX::SetVerticalEasyShake);
    b.method("SetZoom", &VFX::SetZoom);
    b.method("SetEasyShake", &VFX::SetEasyShake);
}
ENGINE_REGISTER_COMPONENT(VFX);
