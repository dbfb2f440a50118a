/*
 * Binds a transition's fields to scene data; boolName appears there as "bool", a C++ keyword that
 * cannot name a member.
 */
#include "engine/anim/AnimatorTransition.h"

#include "engine/core/Registry.h"

namespace engine {

void AnimatorTransition::Bind(ClassBinder<AnimatorTransition>& b) {
    b.field("from", &AnimatorTransition::from)
        .field("to", &AnimatorTransition::to)
        .field("trigger", &AnimatorTransition::trigger)
        .field("bool", &AnimatorTransition::boolName)
        .field("value", &AnimatorTransition::value);
}
ENGINE_REGISTER_TYPE(AnimatorTransition);

}  // namespace engine
