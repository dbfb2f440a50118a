#pragma once
#include <memory>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"

struct Mix_Chunk;

namespace engine {

// Plays clips. Whether a clip is playing follows the clip's length (divided by the pitch) on
// the engine's unscaled clock in every backend, so it is the same with no sound device; with
// the mixer open the sound is also heard. Disabling the source stops it.
class AudioSource : public Component {
public:
    AudioClip* clip = nullptr;
    float volume = 1;
    float pitch = 1;   // read when a sound starts; below 0.05 counts as 0.05
    bool loop = false;
    bool playOnAwake = true;   // plays the clip each time the source is enabled
    bool mute = false;

    // Starts the clip from its beginning (restarting it when it plays).
    void Play();
    // Plays a clip once over whatever the source plays, at volume * volumeScale. Only Stop ends it.
    void PlayOneShot(AudioClip* oneShot, float volumeScale = 1);
    // Ends the clip and every one-shot.
    void Stop();
    // Holds the clip where it is; UnPause goes on from there, Play starts again.
    void Pause();
    void UnPause();

    // The clip or a one-shot is sounding.
    bool isPlaying() const;
    bool isPaused() const { return _playing && _paused; }
    int oneShotsPlaying() const;
    // Seconds into the clip (0 when stopped or ended).
    float time() const;

    // Applies volume, mute and the master volume to the sounding channels and forgets ended
    // one-shots. Called by the audio module once a frame.
    void Sync(float masterVolume);

    void OnEnable() override;
    void OnDisable() override;
    ~AudioSource() override;
    static void Bind(ClassBinder<AudioSource>& b);

private:
    struct Voice {
        int channel = -1;
        Mix_Chunk* chunk = nullptr;
        std::shared_ptr<void> keep;   // keeps a resampled chunk alive while it plays
        double start = 0;             // unscaled time of the start
        double length = 0;            // real seconds
        float volumeScale = 1;
    };
    Voice StartVoice(AudioClip& c, bool looping, float volumeScale);
    bool Sounding(const Voice& v, bool looping) const;
    void Halt(Voice& v, bool looping);
    int MixVolume(float scale, float master) const;
    static double Now();
    static bool MixerLive();
    float PlayPitch() const { return pitch < 0.05f ? 0.05f : pitch; }

    Voice _main;
    bool _playing = false;
    bool _paused = false;
    bool _mainLoops = false;
    double _pausedAt = 0;
    float _mainPitch = 1;
    float _mainClipLength = 0;
    std::vector<Voice> _oneShots;
};

}  // namespace engine
