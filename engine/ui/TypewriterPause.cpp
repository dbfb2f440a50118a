/*
 * Binds the fields of a pause entry, so that a typewriter's pauses can come from scene data.
 */
#include "engine/ui/TypewriterPause.h"

#include "engine/core/Registry.h"

namespace engine {

void TypewriterPause::Bind(ClassBinder<TypewriterPause>& b) {
    b.field("characters", &TypewriterPause::characters).field("seconds", &TypewriterPause::seconds);
}
ENGINE_REGISTER_TYPE(TypewriterPause);

}  // namespace engine
