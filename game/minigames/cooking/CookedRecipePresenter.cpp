/*
 * Shows and hides the picture of a finished sweet by pairing an animator trigger with switching
 * the preview object on or off; either reference may be null, and its half is then skipped.
 */
#include "game/minigames/cooking/CookedRecipePresenter.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/ui/Image.h"

namespace Cooking {

void CookedRecipePresenter::Show(engine::Sprite* sprite) {
    if (_preview) {
        // Set before activation, so the previous sweet does not appear.
        _preview->sprite = sprite;
        _preview->gameObject().SetActive(true);
    }
    if (_animator) _animator->SetTrigger("Show");
}

void CookedRecipePresenter::Hide() {
    if (_animator) _animator->SetTrigger("Hide");
    if (_preview) _preview->gameObject().SetActive(false);
}

void CookedRecipePresenter::Bind(engine::ClassBinder<CookedRecipePresenter>& b) {
    b.field("_animator", &CookedRecipePresenter::_animator);
    b.field("_preview", &CookedRecipePresenter::_preview);
}

}  // namespace Cooking
ENGINE_REGISTER_COMPONENT(Cooking::CookedRecipePresenter);
