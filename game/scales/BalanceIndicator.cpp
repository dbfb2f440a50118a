/*
 * Sets the lamp's sprite for the state reported by its callers and hides the lamp at start for a
 * player without the upgrade. The three state methods all go through Show, so a missing renderer
 * turns each of them into a no-op.
 */
#include "game/scales/BalanceIndicator.h"

#include "engine/core/Registry.h"
#include "engine/render/SpriteRenderer.h"
#include "game/progress/SaveStore.h"

void BalanceIndicator::Awake() {
    // This only hides: an object already inactive in the scene is not switched on when the upgrade
    // is owned.
    if (_indicator && SaveStore::GetInt("BalanceIndicator") == 0) _indicator->SetActive(false);
}

void BalanceIndicator::Show(engine::Sprite* s) {
    if (_spriteRenderer) _spriteRenderer->sprite = s;
}

void BalanceIndicator::OnIdeal() { Show(_idealState); }
void BalanceIndicator::OnClose() { Show(_closeState); }
void BalanceIndicator::Clear() { Show(_defaultState); }

void BalanceIndicator::Bind(engine::ClassBinder<BalanceIndicator>& b) {
    b.field("_indicator", &BalanceIndicator::_indicator);
    b.field("_spriteRenderer", &BalanceIndicator::_spriteRenderer);
    b.field("_idealState", &BalanceIndicator::_idealState);
    b.field("_closeState", &BalanceIndicator::_closeState);
    b.field("_defaultState", &BalanceIndicator::_defaultState);
    b.method("OnIdeal", &BalanceIndicator::OnIdeal);
    b.method("OnClose", &BalanceIndicator::OnClose);
    b.method("Clear", &BalanceIndicator::Clear);
}
ENGINE_REGISTER_COMPONENT(BalanceIndicator);
