#pragma once
#include <vector>

#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

// The day's music: the bought tracks ("Music{i}" at 1, in index order) played one after the
// other on the music source, round and round for as long as the object lives.
class AudioPlayer : public engine::Component {
public:
    std::vector<engine::AudioClip*> _soundTracks;
    std::vector<engine::AudioClip*> _boughtTracks;
    engine::AudioSource* _audioSource = nullptr;  // this object's source when the data names none
    int _soundIndex = 0;

    // The track that plays now, or null.
    engine::AudioClip* current() const;

    static void Bind(engine::ClassBinder<AudioPlayer>& b);

protected:
    void Start() override;

private:
    engine::Routine Playlist();
};
