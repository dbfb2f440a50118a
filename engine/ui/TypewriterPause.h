#pragma once
#include <string>

#include "engine/core/BindFwd.h"

namespace engine {

// Extra seconds a typewriter waits after any of the given characters (UTF-8).
struct TypewriterPause {
    std::string characters;
    float seconds = 0;
    static void Bind(ClassBinder<TypewriterPause>& b);
};

}  // namespace engine
