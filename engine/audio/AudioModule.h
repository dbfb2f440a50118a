#pragma once
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/LiveComponents.h"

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
    bool _open = false;
    std::string _reason;
    LiveComponents<AudioSource> _sources;
};

}  // namespace engine
