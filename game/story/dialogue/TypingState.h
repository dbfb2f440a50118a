#pragma once
#include <memory>

namespace engine {
class Text;
class Typewriter;
}  // namespace engine

// Helpers of the speakers that type into their own labels.
namespace TypingState {

// The typewriter on a label's object, or none.
engine::Typewriter* TypewriterOf(engine::Text* label);
// Keeps `typing` in step with the typewriter: true when typing starts, false when the text is shown.
// The listeners do nothing once `ownerLife` has expired.
void Follow(engine::Typewriter* typewriter, bool& typing, std::weak_ptr<void> ownerLife);

}  // namespace TypingState
