#pragma once
#include <vector>

#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

// Plays a music track of the shop as a preview.
class UpgradesMusicSelector : public engine::Component {
public:
    std::vector<engine::AudioClip*> Songs;
    engine::AudioSource* Source = nullptr;

    void SelectSound(int id);

    static void Bind(engine::ClassBinder<UpgradesMusicSelector>& b);
};
