/*
 * Decides once, at construction, whether an engine has sound, then drives its audio sources.
 * Silence asked for or a device that fails to open leaves a reason behind and no mixer to release.
 * Sources register and are synced at the Render point either way, so their timekeeping doesn't
 * depend on the device.
 */
#include "engine/audio/AudioModule.h"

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
        LogWarning("audio: " + error + "; the game runs silent");
    }
}

AudioModule::~AudioModule() {
    // Gives back only what a successful Acquire took.
    if (_open) MixerDevice::Release();
}

void AudioModule::Add(AudioSource* s) { _sources.Add(s); }
void AudioModule::Remove(AudioSource* s) { _sources.Remove(s); }

void AudioModule::OnFramePoint(FramePoint point) {
    // Other frame points are ignored, so volumes change at Render only.
    if (point != FramePoint::Render) return;
    _sources.ForEach([this](AudioSource& s) { s.Sync(masterVolume); });
}

static const bool kAudioModuleRegistered =
    (Engine::RegisterModuleFactory(50, [](Engine& e) { return std::make_unique<AudioModule>(e); }), true);

}  // namespace engine
