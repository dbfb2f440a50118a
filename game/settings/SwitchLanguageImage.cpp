/*
 * Swaps the sprite of the Image beside it between two pictures. Awake and a language switch both
 * run Check, so the picture is right from the first frame on.
 */
#include "game/settings/SwitchLanguageImage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/ui/Image.h"
#include "game/story/dialogue/LocalisedText.h"

void SwitchLanguageImage::Check() {
    // Looked up on every call; an object with no Image is left alone.
    if (auto* image = gameObject().GetComponent<engine::Image>()) image->sprite = LocalisedText::IsRussian() ? RussianVer : EnglishVer;
}

void SwitchLanguageImage::Bind(engine::ClassBinder<SwitchLanguageImage>& b) {
    b.field("EnglishVer", &SwitchLanguageImage::EnglishVer);
    b.field("RussianVer", &SwitchLanguageImage::RussianVer);
    b.method("Check", &SwitchLanguageImage::Check);
    b.checkOnLoad([](const SwitchLanguageImage& s, engine::ValidationReport& r) {
        if (!s.gameObject().GetComponent<engine::Image>()) r.Add("", "needs an Image on its object");
    });
}
ENGINE_REGISTER_COMPONENT(SwitchLanguageImage);
