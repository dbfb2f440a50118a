#include "engine/audio/AudioModule.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/audio/AudioSource.h"
#include "engine/audio/MixerDevice.h"
#include "engine/core/Log.h"

namespace engine {

bool AudioModule::SilenceRequested(bool headless) {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    return headless || (driver && std::strcmp(driver, "dummy") == 0);
}

AudioModule::AudioModule(Engine& engine) {
    if (SilenceRequested(engine.options().headless)) {
        _reason = "silence asked for (headless or SDL_AUDIODRIVER=dummy)";
        return;
    }
    std::string error;
    _open = MixerDevice::Acquire(error);
    if (!_open) {
        _reason = error;
        LogWarning("audio: " + error + "; playing silently");
    }
}

AudioModule::~AudioModule() {
    if (_open) MixerDevice::Release();
}

void AudioModule::Add(AudioSource* s) {
    for (auto& e : _sources)
        if (e.source == s && !e.life.expired()) return;
    _sources.push_back({s, s->lifeToken()});
}

void AudioModule::Remove(AudioSource* s) {
    _sources.erase(std::remove_if(_sources.begin(), _sources.end(), [s](const Entry& e) { return e.source == s; }), _sources.end());
}

void AudioModule::OnFramePoint(FramePoint point) {
    if (point != FramePoint::Render) return;
    _sources.erase(std::remove_if(_sources.begin(), _sources.end(), [](const Entry& e) { return e.life.expired(); }), _sources.end());
    for (auto& e : _sources) e.source->Sync(masterVolume);
}

static const bool kAudioModuleRegistered =
    (Engine::RegisterModuleFactory(50, [](Engine& e) { return std::make_unique<AudioModule>(e); }), true);

}  // namespace engine
