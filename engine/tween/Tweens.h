#pragma once
#include <cstddef>
#include <functional>

#include "engine/core/Math.h"
#include "engine/render/Color.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace engine {

class CanvasGroup;
class Component;
class GameObject;
class Graphic;
class RectTransform;
class SpriteRenderer;
class Transform;

enum class Turn {
    Shortest,  // the shortest way to the angle (at most half a turn)
    Full,      // the whole difference: 720 from 0 is two full turns
};

// Tween factories. Each starts a tween on the running engine's tween module and returns its
// handle (empty, with an error logged, when the target is null or there is no engine). Tweens
// on a transform are tied to its object's life, tweens on a component to the component's.
// The start value is read at the tween's first update (after its delay).
namespace Tweens {

// World position.
Tween Move(Transform* t, Vec3 to, float duration);
Tween MoveX(Transform* t, float to, float duration);
Tween MoveY(Transform* t, float to, float duration);
// Position relative to the parent.
Tween MoveLocal(Transform* t, Vec3 to, float duration);
Tween MoveLocalX(Transform* t, float to, float duration);
Tween MoveLocalY(Transform* t, float to, float duration);
Tween Anchor(RectTransform* t, Vec2 to, float duration);
Tween AnchorX(RectTransform* t, float to, float duration);
Tween AnchorY(RectTransform* t, float to, float duration);
// Local scale; a float sets all three axes.
Tween Scale(Transform* t, float to, float duration);
Tween Scale(Transform* t, Vec3 to, float duration);
Tween ScaleX(Transform* t, float to, float duration);
Tween ScaleY(Transform* t, float to, float duration);
// Rotation about z in degrees (world, or relative to the parent). Shortest ends exactly on `to`
// after turning the short way.
Tween Rotate(Transform* t, float toDegrees, float duration, Turn mode = Turn::Shortest);
Tween RotateLocal(Transform* t, float toDegrees, float duration, Turn mode = Turn::Shortest);
// Alpha (color.a) and colour. Image and Text are Graphics.
Tween Fade(Graphic* g, float alpha, float duration);
Tween Fade(SpriteRenderer* r, float alpha, float duration);
Tween Fade(CanvasGroup* g, float alpha, float duration);
Tween Tint(Graphic* g, Color to, float duration);
Tween Tint(SpriteRenderer* r, Color to, float duration);

// Shakes of the local position, scale or rotation around their start, ending exactly there:
// up to `strength` on each axis (a float strength shakes x and y), `vibrato` direction changes
// a second, each new direction up to `randomness` degrees (0..180) off the opposite of the
// last, the amplitude fading to 0 over the duration when fadeOut. snapping rounds the value
// to whole units. Directions come from engine::Random. Paced Linear unless Ease is called.
Tween Shake(Transform* t, float duration, float strength = 1, int vibrato = 10, float randomness = 90,
            bool snapping = false, bool fadeOut = true);
Tween Shake(Transform* t, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
            bool snapping = false, bool fadeOut = true);
Tween ShakeScale(Transform* t, float duration, float strength = 1, int vibrato = 10, float randomness = 90,
                 bool fadeOut = true);
Tween ShakeScale(Transform* t, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                 bool fadeOut = true);
Tween ShakeAngle(Transform* t, float duration, float strengthDegrees = 90, int vibrato = 10,
                 float randomness = 90, bool fadeOut = true);
// Punches: out to start + punch, then swinging back past the start (`elasticity` 0..1 of each
// swing), `vibrato` swings a second, smaller each time, ending exactly at the start.
Tween Punch(Transform* t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1,
            bool snapping = false);
Tween PunchScale(Transform* t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween PunchAngle(Transform* t, float punchDegrees, float duration, int vibrato = 10, float elasticity = 1);

// Any value through a getter and a setter. No target: tie one with TieTo when the
// setter touches an object.
Tween Value(std::function<float()> getter, std::function<void(float)> setter, float to, float duration);
Tween Value(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 to, float duration);
Tween Value(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 to, float duration);
Tween Value(std::function<Color()> getter, std::function<void(Color)> setter, Color to, float duration);
// A float from `from` to `to`, handed to onStep at every update.
Tween Ramp(float from, float to, float duration, std::function<void(float)> onStep);
// Calls fn after `seconds` (once per loop when looped).
Tween After(float seconds, std::function<void()> fn, bool unscaledTime = false);
// An empty sequence.
engine::Sequence Sequence();

// Kills every running tween of an object (the tweens of its components too) or of a
// component, and those nested in running sequences. complete: top-level ones jump to their
// end and call their Then callbacks. Returns how many were killed.
int Kill(GameObject* target, bool complete = false);
int Kill(Component* target, bool complete = false);
int KillAll(bool complete = false);
// Top-level tweens and sequences of the running engine that have not ended.
std::size_t ActiveCount();

}  // namespace Tweens
}  // namespace engine
