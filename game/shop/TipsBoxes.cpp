/*
 * Draws one box by its stored index; a number outside Boxes hides them all, and no hub is
 * followed, so later selections are not drawn.
 */
#include "game/shop/TipsBoxes.h"

#include "engine/core/Registry.h"
#include "game/progress/SaveStore.h"
#include "game/shop/ShopLook.h"

void TipsBoxes::Awake() { shoplook::ShowOnly(Boxes, SaveStore::GetInt("SelectedTipsBoxes")); }

void TipsBoxes::Bind(engine::ClassBinder<TipsBoxes>& b) { b.field("Boxes", &TipsBoxes::Boxes); }
ENGINE_REGISTER_COMPONENT(TipsBoxes);
