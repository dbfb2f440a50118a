#pragma once
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"
#include "game/settings/LanguageFollower.h"

namespace engine {
class SpriteRenderer;
}

// Dresses a counter-weight: its label follows the language and, in English, the units; the look
// follows the chosen weights cosmetic ("SelectedWeights" indexes each set).
class WeightLoader : public engine::Component, public ILanguageFollower {
public:
    engine::SpriteRenderer* _render = nullptr;  // the renderer on its own object when not set
    std::vector<engine::Sprite*> _rus;
    std::vector<engine::Sprite*> _enKg;
    std::vector<engine::Sprite*> _enPounds;

    // The sprite set for the stored language and units.
    const std::vector<engine::Sprite*>& CurrentSet() const;

    void Awake() override;
    void LanguageChanged() override { Awake(); }
    static void Bind(engine::ClassBinder<WeightLoader>& b);
};
