#pragma once
#include "engine/core/Assets.h"
#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"
#include "game/settings/LanguageFollower.h"

namespace engine {
class Image;
}

// An interface image in the player's language and, in English, units: one sprite each for
// Russian, English in kilograms and English in pounds.
class ConcreteWeightLoader : public engine::Component, public ILanguageFollower {
public:
    engine::Image* _render = nullptr;  // the image on its own object when not set
    engine::Sprite* _rus = nullptr;
    engine::Sprite* _enKg = nullptr;
    engine::Sprite* _enPounds = nullptr;

    void Awake() override;
    void LanguageChanged() override { Awake(); }
    static void Bind(engine::ClassBinder<ConcreteWeightLoader>& b);
};
