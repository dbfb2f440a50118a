#pragma once
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/BindFwd.h"
#include "engine/core/Math.h"

namespace engine {

enum class AnimOp { None, Fade, Scale, Move, Rotate, Active, Wait, Sprite };
enum class AnimEase { Linear, In, Out, InOut };

// One timed step of an animator state's recipe, read from scene data:
// {"op":"fade","to":0,"duration":0.3,"ease":"out","target":"Child/Path"}.
// "to" and "by" take a number or [x, y]; a number given to scale means the same on both axes.
struct AnimStep {
    AnimOp op = AnimOp::None;
    Vec2 to{0, 0};
    bool hasTo = false;
    bool toIsVector = false;
    Vec2 by{0, 0};
    bool hasBy = false;
    bool byIsVector = false;
    float duration = 0;
    AnimEase ease = AnimEase::Linear;
    bool value = true;          // for "active"
    Sprite* sprite = nullptr;   // for "sprite"
    std::string target;         // a child path below the animator's object; empty: the object

    // The reason the step cannot run, or an empty string.
    std::string Problem() const;
    // Instant steps (active, sprite) take no time whatever their duration says.
    bool instant() const { return op == AnimOp::Active || op == AnimOp::Sprite || op == AnimOp::None; }
    float length() const { return instant() ? 0.0f : (duration > 0 ? duration : 0.0f); }

    static float Ease(AnimEase e, float t);
    static const char* OpName(AnimOp op);
    static void Bind(ClassBinder<AnimStep>& b);
};

}  // namespace engine
