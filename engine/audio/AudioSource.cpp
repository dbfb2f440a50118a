/*
 * Plays a main clip and any number of one-shots, keeping each as a voice with a start time and a
 * length. The clock, not the mixer, decides whether a voice has ended; the mixer channel is an
 * optional extra that may be missing. Because the mixer can reuse a channel, calls on an existing
 * one first check that it still carries the voice's own chunk. Enabling registers the source with
 * the audio module, whose Sync then drops ended voices and refreshes volumes; disabling stops
 * everything before leaving the module.
 */
#include "engine/audio/AudioSource.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioModule.h"
#include "engine/audio/ClipLoader.h"
#include "engine/audio/MixerDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"

namespace engine {

// Without a current engine the clock reads 0. A voice started at 5 then still counts as sounding,
// so Halt can stop its channel.
double AudioSource::Now() { return Engine::Current() ? Time::unscaledTimeAsDouble() : 0.0; }

bool AudioSource::MixerLive() {
    auto* e = Engine::Current();
    auto* m = e ? e->GetModule<AudioModule>() : nullptr;
    return m && !m->silent() && MixerDevice::isOpen();
}

namespace {
float MasterVolume() {
    auto* e = Engine::Current();
    auto* m = e ? e->GetModule<AudioModule>() : nullptr;
    return m ? m->masterVolume : 1.0f;
}
}  // namespace

// Each factor is clamped before multiplying, so an out-of-range one can't make up for another.
// Volume 0.5, scale 1 and master 0.5 give 0.25 of MIX_MAX_VOLUME (128), which is 32.
int AudioSource::MixVolume(float scale, float master) const {
    if (mute) return 0;
    float v = std::clamp(volume, 0.0f, 1.0f) * std::clamp(scale, 0.0f, 1.0f) * std::clamp(master, 0.0f, 1.0f);
    return static_cast<int>(std::lround(v * MIX_MAX_VOLUME));
}

AudioSource::Voice AudioSource::StartVoice(AudioClip& c, bool looping, float volumeScale) {
    Voice v;
    const float p = PlayPitch();
    v.start = Now();
    // Faster playback ends sooner: a 3 second clip at pitch 1.5 lasts 2 seconds.
    v.length = c.length / p;
    v.volumeScale = volumeScale;
    // From here on, an early return gives a voice with no channel: it's unheard but still timed.
    if (!MixerLive()) return v;
    Mix_Chunk* chunk = ClipLoader::ChunkOf(c);
    if (!chunk) return v;
    if (std::fabs(p - 1.0f) > 1e-3f) {
        auto pitched = ClipLoader::Pitched(*chunk, p);
        if (pitched) {
            chunk = pitched.get();
            // The mixer plays from the chunk's own memory, so the voice must own the resampled
            // copy until it ends.
            v.keep = pitched;
        }
    }
    v.chunk = chunk;
    // Channel -1 asks for the first free one, and the result is -1 when there is none. A loop
    // count of -1 repeats forever, 0 plays once.
    v.channel = Mix_PlayChannel(-1, chunk, looping ? -1 : 0);
    if (v.channel >= 0) Mix_Volume(v.channel, MixVolume(volumeScale, MasterVolume()));
    return v;
}

bool AudioSource::Sounding(const Voice& v, bool looping) const {
    // Within a microsecond of the end counts as ended, as for the engine's timed waits.
    return looping || Now() - v.start + 1e-6 < v.length;
}

// Matching the chunk isn't enough, since another source may play the same clip on a reused
// channel; the time check rules that out once this voice has ended.
void AudioSource::Halt(Voice& v, bool looping) {
    // The channel may already carry another sound once ours has ended.
    if (v.channel >= 0 && MixerDevice::isOpen() && Sounding(v, looping) && Mix_GetChunk(v.channel) == v.chunk) Mix_HaltChannel(v.channel);
    v.channel = -1;
    v.keep.reset();
}

void AudioSource::Play() {
    if (!clip) return;
    Halt(_main, _mainLoops);
    // Loop, pitch and clip length are copied at the start, so later changes to the public fields
    // don't disturb the timing of the running clip.
    _mainLoops = loop;
    _mainPitch = PlayPitch();
    _mainClipLength = clip->length;
    _main = StartVoice(*clip, loop, 1);
    _playing = true;
    _paused = false;
}

void AudioSource::PlayOneShot(AudioClip* oneShot, float volumeScale) {
    if (!oneShot) return;
    _oneShots.push_back(StartVoice(*oneShot, false, volumeScale));
}

void AudioSource::Stop() {
    // The clock runs on during a pause, so Halt could take a held voice for an ended one and leave
    // its channel paused. The paused case therefore checks the chunk alone.
    if (!_paused) Halt(_main, _mainLoops);
    else if (_main.channel >= 0 && MixerDevice::isOpen() && Mix_GetChunk(_main.channel) == _main.chunk) Mix_HaltChannel(_main.channel);
    _main = Voice{};
    for (auto& v : _oneShots) Halt(v, false);
    _oneShots.clear();
    _playing = _paused = false;
}

void AudioSource::Pause() {
    if (!_playing || _paused || !Sounding(_main, _mainLoops)) return;
    _paused = true;
    _pausedAt = Now();
    if (_main.channel >= 0 && MixerDevice::isOpen() && Mix_GetChunk(_main.channel) == _main.chunk) Mix_Pause(_main.channel);
}

void AudioSource::UnPause() {
    if (!_paused) return;
    // Moves the start forward by the length of the pause. Started at 10, paused at 12 and resumed
    // at 15, the start becomes 13 and 2 seconds have elapsed, as before the pause.
    _main.start += Now() - _pausedAt;
    _paused = false;
    if (_main.channel >= 0 && MixerDevice::isOpen() && Mix_GetChunk(_main.channel) == _main.chunk) Mix_Resume(_main.channel);
}

bool AudioSource::isPlaying() const {
    if (_playing && !_paused && Sounding(_main, _mainLoops)) return true;
    return oneShotsPlaying() > 0;
}

int AudioSource::oneShotsPlaying() const {
    return static_cast<int>(std::count_if(_oneShots.begin(), _oneShots.end(), [this](const Voice& v) { return Sounding(v, false); }));
}

float AudioSource::time() const {
    if (!_playing) return 0;
    const double elapsed = (_paused ? _pausedAt : Now()) - _main.start;
    // Converts real seconds to clip seconds. A looping 2 second clip at pitch 1 is at 1 second
    // after 5 seconds have elapsed.
    const double pos = elapsed * _mainPitch;
    if (_mainLoops) return _mainClipLength > 0 ? static_cast<float>(std::fmod(pos, static_cast<double>(_mainClipLength))) : 0.0f;
    return pos + 1e-6 < _mainClipLength ? static_cast<float>(pos) : 0.0f;
}

void AudioSource::Sync(float masterVolume) {
    _oneShots.erase(std::remove_if(_oneShots.begin(), _oneShots.end(), [this](const Voice& v) { return !Sounding(v, false); }), _oneShots.end());
    // A paused clip is left out, because its start time is only corrected by UnPause.
    if (_playing && !_paused && !Sounding(_main, _mainLoops)) {
        _playing = false;
        _main = Voice{};
    }
    if (!MixerDevice::isOpen()) return;
    auto apply = [&](const Voice& v) {
        if (v.channel >= 0 && Mix_GetChunk(v.channel) == v.chunk) Mix_Volume(v.channel, MixVolume(v.volumeScale, masterVolume));
    };
    if (_playing) apply(_main);
    for (auto& v : _oneShots) apply(v);
}

void AudioSource::OnEnable() {
    if (auto* e = Engine::Current())
        if (auto* m = e->GetModule<AudioModule>()) m->Add(this);
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
    if (auto* e = Engine::Current())
        if (auto* m = e->GetModule<AudioModule>()) m->Remove(this);
}

AudioSource::~AudioSource() {
    // A source destroyed while playing halts its channels before its voices release their
    // resampled chunks.
    if (_playing || !_oneShots.empty()) Stop();
}

void AudioSource::Bind(ClassBinder<AudioSource>& b) {
    b.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("mute", &AudioSource::mute)
        .method("Play", &AudioSource::Play)
        .method("Stop", &AudioSource::Stop)
        .method("Pause", &AudioSource::Pause)
        .method("UnPause", &AudioSource::UnPause);
    b.checkOnLoad([](const AudioSource& s, ValidationReport& r) {
        if (s.volume < 0 || s.volume > 1) r.Add("volume", "must be between 0 and 1");
        if (s.pitch <= 0 || s.pitch > 3) r.Add("pitch", "must be above 0 and at most 3");
    });
}
ENGINE_REGISTER_COMPONENT(AudioSource);

}  // namespace engine
