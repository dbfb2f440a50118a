#pragma once
#include <memory>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

class Typewriter;

// Advances the enabled typewriters once a frame at FramePoint::Typewriters.
class TypewriterModule : public EngineModule {
public:
    explicit TypewriterModule(Engine& engine) : _engine(engine) {}
    void Add(Typewriter* t);
    void Remove(Typewriter* t);
    std::size_t count() const { return _entries.size(); }
    void OnFramePoint(FramePoint point) override;

private:
    struct Entry {
        Typewriter* typewriter;
        std::weak_ptr<void> life;
    };
    Engine& _engine;
    std::vector<Entry> _entries;
};

}  // namespace engine
