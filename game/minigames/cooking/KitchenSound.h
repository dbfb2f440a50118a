#pragma once
#include "engine/audio/AudioSource.h"
#include "game/progress/SaveStore.h"

namespace Cooking {

// A kitchen effect: played once, only while the "Sounds" switch is on.
inline void PlayEffect(engine::AudioSource* source, engine::AudioClip* clip) {
    if (source && clip && SaveStore::GetInt("Sounds") == 1) source->PlayOneShot(clip);
}

inline bool RussianText() { return SaveStore::GetInt("Language") != 0; }

}  // namespace Cooking
