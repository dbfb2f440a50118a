#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/tween/TweenCore.h"

namespace engine {

// Runs every top-level tween at FramePoint::Tweens: scaled ones by Time::deltaTime(), unscaled
// ones by Time::unscaledDeltaTime(). A tween added now gets its first update at the next
// Tweens point (the same frame when added before it, the next frame when added from a tween
// callback or later in the frame).
class TweenModule : public EngineModule {
public:
    explicit TweenModule(Engine& engine) : _engine(&engine) {}
    ~TweenModule() override;

    // The module of the running engine (nullptr when there is none).
    static TweenModule* Current();

    void OnFramePoint(FramePoint point) override;
    // One update of every running tween.
    void Update(double scaledDelta, double unscaledDelta);

    void Add(std::shared_ptr<TweenCore> tween);
    // Kills the running tweens (and tweens nested in running sequences) of an object, its
    // components included, or of one component. Returns how many were killed.
    int Kill(const GameObject* target, bool complete);
    int Kill(const Component* target, bool complete);
    int KillAll(bool complete);
    // Top-level tweens and sequences that have not ended.
    std::size_t activeCount() const;

private:
    // Kills the top-level tweens of obj (or c), and nested ones through their sequences;
    // both null: every top-level tween.
    int KillMatching(const GameObject* obj, const Component* c, bool complete);
    void Merge();

    Engine* _engine;
    std::vector<std::shared_ptr<TweenCore>> _running;
    std::vector<std::shared_ptr<TweenCore>> _added;
    bool _updating = false;
};

}  // namespace engine
