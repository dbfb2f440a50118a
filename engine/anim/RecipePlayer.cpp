/*
 * Plays a list of steps one after another on an object or its children. Begin stores the steps,
 * and Advance spends frame time on them: StartStep captures start and goal values once, then
 * ApplyStep writes the eased value between them. Steps can run hooks that restart the player or
 * destroy objects, so life tokens and a generation counter are checked before going on.
 */
#include "engine/anim/RecipePlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace engine {
namespace {

// The alpha a fade drives: a canvas group first, then a UI graphic, then a sprite renderer.
float* AlphaOf(GameObject& o) {
    if (auto* g = o.GetComponent<CanvasGroup>()) return &g->alpha;
    if (auto* g = o.GetComponent<Graphic>()) return &g->color.a;
    if (auto* r = o.GetComponent<SpriteRenderer>()) return &r->color.a;
    return nullptr;
}

// Objects with a rect transform move by anchoredPosition, others by local x and y. SetPosition
// makes the same choice, so reads and writes use the same units.
Vec2 PositionOf(GameObject& o) {
    if (auto* rt = o.rectTransform()) return rt->anchoredPosition;
    return o.transform().localPosition().xy();
}

void SetPosition(GameObject& o, Vec2 p) {
    if (auto* rt = o.rectTransform()) {
        rt->anchoredPosition = p;
        return;
    }
    // Keeps z, since steps carry only x and y.
    Vec3 old = o.transform().localPosition();
    o.transform().localPosition({p.x, p.y, old.z});
}

void Warn(const GameObject& o, const AnimStep& s, const char* what) {
    LogWarning("Animator on '" + o.path() + "': step '" + AnimStep::OpName(s.op) + "' " + what);
}

}  // namespace

// Touches no object yet; the first step starts at the next Advance. The new generation tells an
// Advance already on the stack that its recipe was replaced.
void RecipePlayer::Begin(std::vector<AnimStep> steps, GameObject& owner) {
    _steps = std::move(steps);
    _owner = &owner;
    _ownerLife = owner.lifeToken();
    _index = 0;
    _elapsed = 0;
    _stepStarted = false;
    _target = nullptr;
    ++_generation;
}

void RecipePlayer::Clear() {
    _steps.clear();
    _owner = nullptr;
    _target = nullptr;
    _index = 0;
    ++_generation;
}

// Guards against a target destroyed while its step is running.
GameObject* RecipePlayer::TargetAlive() const { return _target && !_targetLife.expired() ? _target : nullptr; }

// Start values are read when the step begins, so "by" builds on what earlier steps left. A missing
// target only warns: the step still takes its full duration, which keeps later steps on time.
void RecipePlayer::StartStep(const AnimStep& s) {
    _target = s.target.empty() ? _owner : _owner->FindChild(s.target);
    _targetLife = _target ? _target->lifeToken() : std::weak_ptr<void>();
    if (!_target) {
        Warn(*_owner, s, ("has no target '" + s.target + "'").c_str());
        return;
    }
    GameObject& t = *_target;
    switch (s.op) {
        case AnimOp::Fade:
            if (float* a = AlphaOf(t)) _from = {*a, *a};
            else Warn(t, s, "found no CanvasGroup, Graphic or SpriteRenderer to fade");
            _goal = s.to;
            break;
        case AnimOp::Scale: {
            Vec3 sc = t.transform().localScale();
            _from = {sc.x, sc.y};
            // "by" multiplies here: a scale of 2 with by 1.5 goes to 3. For move and rotate it is
            // added.
            _goal = s.hasTo ? s.to : Vec2{sc.x * s.by.x, sc.y * s.by.y};
            break;
        }
        case AnimOp::Move:
            _from = PositionOf(t);
            _goal = s.hasTo ? s.to : _from + s.by;
            break;
        case AnimOp::Rotate: {
            float r = t.transform().localRotation();
            _from = {r, r};
            // A rotation is one number stored in both axes; ApplyStep reads x.
            _goal = s.hasTo ? s.to : Vec2{r + s.by.x, r + s.by.x};
            break;
        }
        default: break;
    }
}

void RecipePlayer::ApplyStep(const AnimStep& s, float progress) {
    GameObject* t = TargetAlive();
    if (!t) return;
    float k = AnimStep::Ease(s.ease, progress);
    Vec2 v{Lerp(_from.x, _goal.x, k), Lerp(_from.y, _goal.y, k)};
    switch (s.op) {
        case AnimOp::Fade:
            if (float* a = AlphaOf(*t)) *a = v.x;
            break;
        case AnimOp::Scale: {
            Vec3 old = t->transform().localScale();
            t->transform().localScale({v.x, v.y, old.z});
            break;
        }
        case AnimOp::Move: SetPosition(*t, v); break;
        case AnimOp::Rotate: t->transform().localRotation(v.x); break;
        case AnimOp::Active: t->SetActive(s.value); break;
        case AnimOp::Sprite:
            if (auto* img = t->GetComponent<Image>()) img->sprite = s.sprite;
            else if (auto* r = t->GetComponent<SpriteRenderer>()) r->sprite = s.sprite;
            else Warn(*t, s, "found no Image or SpriteRenderer");
            break;
        case AnimOp::Wait:
        case AnimOp::None: break;
    }
}

// Returns the unused time once every step is done, or -1 while steps remain or the run was cut
// off. Steps of 0.3 and 0.2 s given 0.4 s: the first ends with 0.1 left, the second stops halfway
// and the result is -1. An empty recipe returns all the time.
float RecipePlayer::Advance(float dt) {
    if (!_owner || _ownerLife.expired()) return -1;
    float left = dt < 0 ? 0 : dt;
    const std::uint64_t generation = _generation;
    while (_index < _steps.size()) {
        const AnimStep step = _steps[_index];  // a copy: applying may restart this player
        if (!_stepStarted) {
            _stepStarted = true;
            _elapsed = 0;
            StartStep(step);
        }
        const float length = step.length();
        const float need = length - _elapsed;
        // Within a microsecond counts as reached, as for the engine's timed waits.
        if (length > 0 && left + 1e-6f < need) {
            _elapsed += left;
            ApplyStep(step, _elapsed / length);
            return -1;
        }
        // Clamped because the tolerance above may end a step slightly early; a negative remainder
        // would read as "still running".
        left = need > 0 ? (left > need ? left - need : 0) : left;
        // Moves on before applying, so that if a hook calls Begin, its reset index is not
        // incremented afterwards.
        ++_index;
        _stepStarted = false;
        ApplyStep(step, 1);
        // A hook run by the step (an object switched off) may have restarted or cleared us.
        if (_generation != generation || !_owner || _ownerLife.expired()) return -1;
        // An owner switched off by its own step stops here, and -1 keeps the animator from looping
        // or going on to "next".
        if (!_owner->activeInHierarchy()) return -1;
    }
    return left;
}

}  // namespace engine
