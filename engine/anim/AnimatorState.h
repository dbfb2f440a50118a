#pragma once
#include <string>
#include <vector>

#include "engine/anim/AnimStep.h"

namespace engine {

// A named state of an animator: the recipe it plays on entry, whether it loops, and the state it
// goes to when the recipe ends (empty: it stays).
struct AnimatorState {
    std::string name;
    std::vector<AnimStep> recipe;
    bool loop = false;
    std::string next;

    float length() const;  // the recipe's total duration in seconds
    static void Bind(ClassBinder<AnimatorState>& b);
};

}  // namespace engine
