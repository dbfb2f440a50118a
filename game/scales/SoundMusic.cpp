/*
 * Keeps the music and sound switches in step with the store ints "Music" and "Sounds", where 1
 * means on. Awake brings toggles, volume and store into line, and the two mute handlers then carry
 * each later change to the store. Music is silenced through its volume, while effects are held
 * back by a look at the store before each clip.
 */
#include "game/scales/SoundMusic.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Registry.h"
#include "engine/ui/Toggle.h"
#include "game/progress/SaveStore.h"

void SoundMusic::Awake() {
    // A missing key counts as on, so a first run takes the other branch and writes 1.
    if (SaveStore::HasKey("Music") && SaveStore::GetInt("Music") != 1) {
        MuteWork = false;
        if (MusicToggle) MusicToggle->isOn(false);
        if (Music) {
            // Saved before it is zeroed, because MuteMusic restores the music from this field.
            volume = Music->volume;
            Music->volume = 0;
        }
        MuteWork = true;
    } else {
        SaveStore::SetInt("Music", 1);
        // Quietly: a toggle that starts off in the scene would otherwise mute the music now.
        MuteWork = false;
        if (MusicToggle) MusicToggle->isOn(true);
        MuteWork = true;
    }

    if (!SaveStore::HasKey("Sounds") || SaveStore::GetInt("Sounds") == 1) {
        if (SoundsToggle) SoundsToggle->isOn(true);
        SaveStore::SetInt("Sounds", 1);
    } else {
        MuteSoundsWork = false;
        if (SoundsToggle) SoundsToggle->isOn(false);
        MuteSoundsWork = true;
    }
}

// Flips the stored value without reading the toggle, so one stray call would invert the setting;
// that is why Awake lowers MuteWork around its own changes.
void SoundMusic::MuteMusic() {
    if (!MuteWork) return;
    if (SaveStore::GetInt("Music") == 1) {
        if (Music) {
            volume = Music->volume;
            Music->volume = 0;
        }
        SaveStore::SetInt("Music", 0);
    } else {
        if (Music) Music->volume = volume;
        SaveStore::SetInt("Music", 1);
    }
}

void SoundMusic::MuteSounds() {
    if (!MuteSoundsWork) return;
    // Unlike the music handler this copies the toggle's state, and a missing toggle stores 0.
    SaveStore::SetInt("Sounds", SoundsToggle && SoundsToggle->isOn() ? 1 : 0);
}

void SoundMusic::PlayMusic(engine::AudioSource* As) {
    if (!As || SaveStore::GetInt("Sounds") != 1) return;
    if (As->clip) As->PlayOneShot(As->clip);
}

void SoundMusic::Bind(engine::ClassBinder<SoundMusic>& b) {
    b.field("Music", &SoundMusic::Music);
    b.field("Click", &SoundMusic::Click);
    b.field("DoorBell", &SoundMusic::DoorBell);
    b.field("MoneySuccess", &SoundMusic::MoneySuccess);
    b.field("MoneyFail", &SoundMusic::MoneyFail);
    b.field("MusicToggle", &SoundMusic::MusicToggle);
    b.field("SoundsToggle", &SoundMusic::SoundsToggle);
    b.field("volume", &SoundMusic::volume);
    b.method("PlayMusic", &SoundMusic::PlayMusic);
    b.method("MuteMusic", &SoundMusic::MuteMusic);
    b.method("MuteSounds", &SoundMusic::MuteSounds);
}
ENGINE_REGISTER_COMPONENT(SoundMusic);
