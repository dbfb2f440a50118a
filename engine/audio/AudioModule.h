#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

class AudioSource;

// The sound backend of one engine: SDL2_mixer when a device opens, otherwise silent (the engine
// runs headless, SDL_AUDIODRIVER=dummy, or no device). The silent backend only keeps time.
class AudioModule : public EngineModule {
public:
    explicit AudioModule(Engine& engine);
    ~AudioModule() override;

    bool silent() const { return !_open; }
    // Why the backend is silent ("" when the mixer is open).
    const std::string& silentReason() const { return _reason; }
    // Scales every source's volume.
    float masterVolume = 1;

    // Headless engines and SDL_AUDIODRIVER=dummy ask for silence.
    static bool SilenceRequested(bool headless);

    void Add(AudioSource* s);
    void Remove(AudioSource* s);
    std::size_t sourceCount() const { return _sources.size(); }
    void OnFramePoint(FramePoint point) override;

private:
    struct Entry {
        AudioSource* source;
        std::weak_ptr<void> life;
    };
    bool _open = false;
    std::string _reason;
    std::vector<Entry> _sources;
};

}  // namespace engine
