#pragma once
#include "engine/core/Engine.h"
#include "engine/core/LiveComponents.h"

namespace engine {

class Animator;

// Runs the enabled animators once a frame at FramePoint::Animators, in the order they were
// enabled, with scaled or unscaled frame time as each asks.
class AnimatorModule : public EngineModule {
public:
    explicit AnimatorModule(Engine& engine) : _engine(engine) {}
    void Add(Animator* a);
    void Remove(Animator* a);
    std::size_t count() const { return _animators.size(); }
    void OnFramePoint(FramePoint point) override;

private:
    Engine& _engine;
    LiveComponents<Animator> _animators;
};

}  // namespace engine
