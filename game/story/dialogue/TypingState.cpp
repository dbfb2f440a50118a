/*
 * Finds a label's typewriter and ties its events to a flag owned by the caller.
 */
#include "game/story/dialogue/TypingState.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/Typewriter.h"

namespace TypingState {

engine::Typewriter* TypewriterOf(engine::Text* label) {
    return label ? label->gameObject().GetComponent<engine::Typewriter>() : nullptr;
}

// The flag is captured by reference, so it must live at least as long as ownerLife. The listener
// tokens are not kept: call this once per typewriter and flag, or listeners pile up.
void Follow(engine::Typewriter* typewriter, bool& typing, std::weak_ptr<void> ownerLife) {
    if (!typewriter) return;
    typewriter->typingStarted += [&typing, ownerLife] {
        if (!ownerLife.expired()) typing = true;
    };
    typewriter->textShown += [&typing, ownerLife] {
        if (!ownerLife.expired()) typing = false;
    };
}

}  // namespace TypingState
