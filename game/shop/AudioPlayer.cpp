/*
 * Gathers the bought tracks once in Start and hands them to a routine that plays them without end.
 * A track bought later joins only when Start runs again.
 */
#include "game/shop/AudioPlayer.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "game/progress/SaveStore.h"

void AudioPlayer::Start() {
    if (!_audioSource) _audioSource = gameObject().GetComponent<engine::AudioSource>();
    _boughtTracks.clear();
    // The slot number is part of the save key, so reordering _soundTracks would change which track
    // a stored purchase unlocks.
    for (std::size_t i = 0; i < _soundTracks.size(); ++i)
        if (_soundTracks[i] && SaveStore::GetInt("Music" + std::to_string(i)) == 1) _boughtTracks.push_back(_soundTracks[i]);
    if (!_audioSource) {
        engine::LogWarning("AudioPlayer: no audio source; the day stays silent");
        return;
    }
    // Playlist divides by the number of tracks, so an empty list must not reach it.
    if (!_boughtTracks.empty()) StartRoutine(Playlist());
}

engine::AudioClip* AudioPlayer::current() const { return _audioSource ? _audioSource->clip : nullptr; }

engine::Routine AudioPlayer::Playlist() {
    engine::AudioSource* source = _audioSource;
    // The playlist repeats the tracks itself; a looping source would never end a track.
    source->loop = false;
    for (;;) {
        const int count = static_cast<int>(_boughtTracks.size());
        // The double modulo also wraps a negative index: with 3 tracks, 4 gives 1 and -1 gives 2.
        source->clip = _boughtTracks[static_cast<std::size_t>(((_soundIndex % count) + count) % count)];
        source->Play();
        // A paused source counts as playing, or a pause would skip to the next track.
        co_await engine::WaitWhile{[source] { return source->isPlaying() || source->isPaused(); }};
        _soundIndex += 1;
    }
}

void AudioPlayer::Bind(engine::ClassBinder<AudioPlayer>& b) {
    b.field("_soundTracks", &AudioPlayer::_soundTracks)
        .field("_audioSource", &AudioPlayer::_audioSource)
        .field("_soundIndex", &AudioPlayer::_soundIndex);
}
ENGINE_REGISTER_COMPONENT(AudioPlayer);
