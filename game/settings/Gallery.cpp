/*
 * Covers the locked pictures once, on waking. Nothing here uncovers a picture again, so one
 * unlocked later appears only when a Gallery next wakes.
 */
#include "game/settings/Gallery.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/progress/SaveStore.h"

void Gallery::Awake() {
    for (std::size_t i = 0; i < Images.size(); ++i) {
        // Picture 0 is read from "Gallery0". An empty image slot is skipped together with its
        // title background.
        if (SaveStore::GetInt("Gallery" + std::to_string(i)) == 1 || !Images[i]) continue;
        Images[i]->sprite = Question;
        if (auto* button = Images[i]->gameObject().GetComponent<engine::Button>()) button->interactable(false);
        // The size check is needed because the validation below only reports lists of unequal
        // length.
        if (i < TitleBGs.size() && TitleBGs[i]) TitleBGs[i]->SetActive(false);
    }
}

void Gallery::Bind(engine::ClassBinder<Gallery>& b) {
    b.field("Question", &Gallery::Question);
    b.field("Images", &Gallery::Images);
    b.field("TitleBGs", &Gallery::TitleBGs);
    b.validate([](const Gallery& g, engine::ValidationReport& r) {
        if (g.TitleBGs.size() != g.Images.size()) r.Add("TitleBGs", "needs one title background per picture");
    });
}
ENGINE_REGISTER_COMPONENT(Gallery);
