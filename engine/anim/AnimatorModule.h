#pragma once
#include <memory>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

class Animator;

// Runs the enabled animators once a frame at FramePoint::Animators, in the order they were
// enabled, with scaled or unscaled frame time as each asks.
class AnimatorModule : public EngineModule {
public:
    explicit AnimatorModule(Engine& engine) : _engine(engine) {}
    void Add(Animator* a);
    void Remove(Animator* a);
    std::size_t count() const { return _entries.size(); }
    void OnFramePoint(FramePoint point) override;

private:
    struct Entry {
        Animator* animator;
        std::weak_ptr<void> life;
    };
    Engine& _engine;
    std::vector<Entry> _entries;
};

}  // namespace engine
