#pragma once
#include "engine/core/Engine.h"
#include "engine/core/LiveComponents.h"

namespace engine {

class Typewriter;

// Advances the enabled typewriters once a frame at FramePoint::Typewriters.
class TypewriterModule : public EngineModule {
public:
    explicit TypewriterModule(Engine& engine) : _engine(engine) {}
    void Add(Typewriter* t);
    void Remove(Typewriter* t);
    std::size_t count() const { return _typewriters.size(); }
    void OnFramePoint(FramePoint point) override;

private:
    Engine& _engine;
    LiveComponents<Typewriter> _typewriters;
};

}  // namespace engine
