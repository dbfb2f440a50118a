#pragma once
#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"

namespace engine {
class AudioSource;
class Toggle;
}  // namespace engine

// The day scene's music and sound switches, and the sound effects that follow the "Sounds"
// switch. Music is muted by volume, so turning it back on restores the earlier volume.
class SoundMusic : public engine::Component {
public:
    engine::AudioSource* Music = nullptr;
    engine::AudioSource* Click = nullptr;
    engine::AudioSource* DoorBell = nullptr;
    engine::AudioSource* MoneySuccess = nullptr;
    engine::AudioSource* MoneyFail = nullptr;
    engine::Toggle* MusicToggle = nullptr;
    engine::Toggle* SoundsToggle = nullptr;
    // While false the toggles' handlers do nothing (their state is being set from the store).
    bool MuteWork = true;
    bool MuteSoundsWork = true;
    // The music volume before muting.
    float volume = 1;

    // Plays the source's clip once, when sounds are on.
    void PlayMusic(engine::AudioSource* As);
    void MuteMusic();
    void MuteSounds();

    void Awake() override;
    static void Bind(engine::ClassBinder<SoundMusic>& b);
};
