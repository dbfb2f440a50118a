/*
 * Reads animation steps from scene data, checks them and supplies their easing curves. The reader
 * for "to" and "by" records whether a value was given and whether it was a vector, and Problem
 * later uses those flags to reject forms an op can't take. Parsing therefore accepts either form
 * for every op, and the op's own rules are applied only when Problem is called.
 */
#include "engine/anim/AnimStep.h"

#include <nlohmann/json.hpp>

#include "engine/core/Registry.h"

namespace engine {
namespace {

// Reads a number (x = y = value) or [x, y] into a step's "to" or "by".
FieldInfo ScalarOrVectorField(const char* name, Vec2 AnimStep::*value, bool AnimStep::*has, bool AnimStep::*isVector) {
    // The lambda holds member pointers, so one reader serves both "to" and "by". A value of 0.5 is
    // stored as {0.5, 0.5} with isVector false, which keeps it distinct from [0.5, 0.5].
    return FieldInfo{name, "number or vector2", [value, has, isVector](void* obj, const Json& j, LoadContext& ctx) {
        auto& s = *static_cast<AnimStep*>(obj);
        if (j.is_number()) {
            float f = j.get<float>();
            s.*value = {f, f};
            s.*isVector = false;
            s.*has = true;
        } else if (Vec2 v; detail::ReadVec2(j, v)) {
            s.*value = v;
            s.*isVector = true;
            s.*has = true;
        } else {
            // The step's value and flags stay as they were.
            ctx.Error("expected a number or [x, y], got " + detail::JsonKind(j));
        }
    }};
}

}  // namespace

// These names repeat the ones Bind gives to the enum, so a new op has to be added in both places.
const char* AnimStep::OpName(AnimOp op) {
    switch (op) {
        case AnimOp::Fade: return "fade";
        case AnimOp::Scale: return "scale";
        case AnimOp::Move: return "move";
        case AnimOp::Rotate: return "rotate";
        case AnimOp::Active: return "active";
        case AnimOp::Wait: return "wait";
        case AnimOp::Sprite: return "sprite";
        case AnimOp::None: break;
    }
    return "none";
}

// Clamps t to 0..1, then bends it; every curve starts at 0 and ends at 1. At t = 0.5, In gives
// 0.25 and Out gives 0.75. InOut gives 0.125 at 0.25 and 0.875 at 0.75, and its halves meet at
// 0.5.
float AnimStep::Ease(AnimEase e, float t) {
    t = Clamp01(t);
    switch (e) {
        case AnimEase::In: return t * t;
        case AnimEase::Out: return 1 - (1 - t) * (1 - t);
        case AnimEase::InOut: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case AnimEase::Linear: break;
    }
    return t;
}

// Returns the first problem found, so a step with several shows them one at a time.
std::string AnimStep::Problem() const {
    if (duration < 0) return "duration must not be negative";
    switch (op) {
        case AnimOp::None: return "needs an \"op\" (fade, scale, move, rotate, active, wait, sprite)";
        case AnimOp::Fade:
            if (!hasTo || toIsVector) return "fade needs \"to\": an alpha number";
            if (hasBy) return "fade takes \"to\", not \"by\"";
            break;
        case AnimOp::Scale:
            // Equal flags mean that both or neither were given; this one test rejects both cases.
            if (hasTo == hasBy) return "scale needs one of \"to\" or \"by\"";
            break;
        case AnimOp::Move:
            if (hasTo == hasBy) return "move needs one of \"to\" or \"by\"";
            if ((hasTo && !toIsVector) || (hasBy && !byIsVector)) return "move takes [x, y]";
            break;
        case AnimOp::Rotate:
            if (hasTo == hasBy) return "rotate needs one of \"to\" or \"by\"";
            if ((hasTo && toIsVector) || (hasBy && byIsVector)) return "rotate takes degrees as a number";
            break;
        case AnimOp::Sprite:
            if (!sprite) return "sprite needs \"sprite\": a sprite id";
            break;
        case AnimOp::Active:
        case AnimOp::Wait: break;
    }
    return "";
}

// None gets no name here, so a step without an "op" keeps the default and Problem reports it.
void AnimStep::Bind(ClassBinder<AnimStep>& b) {
    DefineEnum<AnimOp>({{"fade", AnimOp::Fade}, {"scale", AnimOp::Scale}, {"move", AnimOp::Move}, {"rotate", AnimOp::Rotate},
                        {"active", AnimOp::Active}, {"wait", AnimOp::Wait}, {"sprite", AnimOp::Sprite}});
    DefineEnum<AnimEase>({{"linear", AnimEase::Linear}, {"in", AnimEase::In}, {"out", AnimEase::Out}, {"inOut", AnimEase::InOut}});
    b.field("op", &AnimStep::op)
        .field("duration", &AnimStep::duration)
        .field("ease", &AnimStep::ease)
        .field("value", &AnimStep::value)
        .field("sprite", &AnimStep::sprite)
        .field("target", &AnimStep::target);
    // Added by hand because each of these keys writes three members, while field() takes one.
    b.info().fields.push_back(ScalarOrVectorField("to", &AnimStep::to, &AnimStep::hasTo, &AnimStep::toIsVector));
    b.info().fields.push_back(ScalarOrVectorField("by", &AnimStep::by, &AnimStep::hasBy, &AnimStep::byIsVector));
}
ENGINE_REGISTER_TYPE(AnimStep);

}  // namespace engine
