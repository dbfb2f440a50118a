/*
 * Puts a chosen track on one AudioSource and starts it, so a new choice replaces the last clip.
 */
#include "game/shop/UpgradesMusicSelector.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"

void UpgradesMusicSelector::SelectSound(int id) {
    // The range is tested before Songs[id] is read: with three songs, 3 and -1 are refused, as is
    // an empty entry.
    if (!Source || id < 0 || id >= static_cast<int>(Songs.size()) || !Songs[id]) {
        engine::LogWarning("UpgradesMusicSelector: no track " + std::to_string(id));
        return;
    }
    Source->clip = Songs[id];
    Source->Play();
}

void UpgradesMusicSelector::Bind(engine::ClassBinder<UpgradesMusicSelector>& b) {
    b.field("Songs", &UpgradesMusicSelector::Songs);
    b.field("Source", &UpgradesMusicSelector::Source);
    b.method("SelectSound", &UpgradesMusicSelector::SelectSound);
}
ENGINE_REGISTER_COMPONENT(UpgradesMusicSelector);
