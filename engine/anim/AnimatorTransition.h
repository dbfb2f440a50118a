#pragma once
#include <string>

#include "engine/core/BindFwd.h"

namespace engine {

// A change of state taken when its conditions hold: a trigger (consumed by the change), a bool
// parameter equal to a value, or both. "from" is a state name or "Any".
struct AnimatorTransition {
    std::string from = "Any";
    std::string to;
    std::string trigger;
    std::string boolName;   // "bool" in scene data
    bool value = true;

    bool fromAny() const { return from == "Any"; }
    static void Bind(ClassBinder<AnimatorTransition>& b);
};

}  // namespace engine
