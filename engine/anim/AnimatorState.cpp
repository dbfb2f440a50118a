/*
 * Adds up step lengths and binds a state's fields. Instant steps count as zero, and
 * Animator::Advance replays a zero-length loop just once a frame.
 */
#include "engine/anim/AnimatorState.h"

#include "engine/core/Registry.h"

namespace engine {

float AnimatorState::length() const {
    float total = 0;
    for (auto& s : recipe) total += s.length();
    return total;
}

void AnimatorState::Bind(ClassBinder<AnimatorState>& b) {
    b.field("name", &AnimatorState::name)
        .field("recipe", &AnimatorState::recipe)
        .field("loop", &AnimatorState::loop)
        .field("next", &AnimatorState::next);
}
ENGINE_REGISTER_TYPE(AnimatorState);

}  // namespace engine
