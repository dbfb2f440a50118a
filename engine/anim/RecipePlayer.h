#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/anim/AnimStep.h"

namespace engine {

class GameObject;

// Plays a recipe's steps in order on an object: each timed step goes from the value found when
// it starts to its target; instant steps apply at once.
class RecipePlayer {
public:
    void Begin(std::vector<AnimStep> steps, GameObject& owner);
    void Clear();
    // Advances by dt seconds. Returns the time left over when the recipe ended during this call
    // (0 or more), or a negative number while it is still running.
    float Advance(float dt);
    bool running() const { return _owner && _index < _steps.size(); }
    std::size_t stepIndex() const { return _index; }

private:
    void StartStep(const AnimStep& s);
    void ApplyStep(const AnimStep& s, float progress);
    GameObject* TargetAlive() const;

    std::vector<AnimStep> _steps;
    GameObject* _owner = nullptr;
    std::weak_ptr<void> _ownerLife;
    std::size_t _index = 0;
    float _elapsed = 0;
    bool _stepStarted = false;
    std::uint64_t _generation = 0;
    GameObject* _target = nullptr;
    std::weak_ptr<void> _targetLife;
    Vec2 _from{0, 0};
    Vec2 _goal{0, 0};
};

}  // namespace engine
