#pragma once
#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"
#include "game/settings/LanguageFollower.h"

namespace engine {
class Image;
class Sprite;
}  // namespace engine

// A picture in both languages on the Image of its own object.
class SwitchLanguageImage : public engine::Component, public ILanguageFollower {
public:
    engine::Sprite* EnglishVer = nullptr;
    engine::Sprite* RussianVer = nullptr;

    // Shows the picture of the current language again.
    void Check();

    void LanguageChanged() override { Check(); }
    void Awake() override { Check(); }
    static void Bind(engine::ClassBinder<SwitchLanguageImage>& b);
};
