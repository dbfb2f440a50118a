/*
 * Switches a gift day between its locked and gotten looks and, for today's gift, fires the bound
 * reward. UnlockLikeCurrent fixes the order: stars, look, then the virtual hook where the derived
 * presenters invoke their event. Unlock saves the locked look before it changes anything, and
 * Relock depends on that copy.
 */
#include "game/rewards/DailyGiftPresenter.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/progress/SaveStore.h"

const char* const DailyGiftPresenter::Shoot = "Shoot";

void DailyGiftPresenter::Unlock() {
    // Only the first call saves the locked look. DailyGifts::UnlockGift calls Unlock again right
    // after UnlockLikeCurrent; saving then would record the gotten colour and sprite as the locked
    // ones.
    if (!_unlocked) {
        if (_label) _lockedTextColor = _label->color;
        if (_background) _lockedBackground = _background->sprite;
    }
    _unlocked = true;
    if (_label) _label->color = _gottenTextColor;
    if (_mask) _mask->gameObject().SetActive(false);
    if (_background && _gottenBackground) _background->sprite = _gottenBackground;
}

void DailyGiftPresenter::Relock() {
    // A day that was never unlocked has no saved look, so restoring it would put the default
    // colour and a null sprite on the day.
    if (!_unlocked) return;
    _unlocked = false;
    if (_label) _label->color = _lockedTextColor;
    if (_mask) _mask->gameObject().SetActive(true);
    if (_background) _background->sprite = _lockedBackground;
}

void DailyGiftPresenter::UnlockLikeCurrent() {
    if (_stars) _stars->SetTrigger(Shoot);
    Unlock();
    OnUnlockLikeCurrent();
}

void DailyGiftPresenter::Bind(engine::ClassBinder<DailyGiftPresenter>& b) {
    b.field("_stars", &DailyGiftPresenter::_stars)
        .field("_background", &DailyGiftPresenter::_background)
        .field("_gottenBackground", &DailyGiftPresenter::_gottenBackground)
        .field("_label", &DailyGiftPresenter::_label)
        .field("_gottenTextColor", &DailyGiftPresenter::_gottenTextColor)
        .field("_mask", &DailyGiftPresenter::_mask)
        .method("Unlock", &DailyGiftPresenter::Unlock)
        .method("UnlockLikeCurrent", &DailyGiftPresenter::UnlockLikeCurrent);
}
ENGINE_REGISTER_COMPONENT(DailyGiftPresenter);

void DefaultGiftPresenter::OnUnlockLikeCurrent() { _unlock.Invoke(); }

void DefaultGiftPresenter::Bind(engine::ClassBinder<DefaultGiftPresenter>& b) {
    b.base<DailyGiftPresenter>();
    b.field("_unlock", &DefaultGiftPresenter::_unlock);
}
ENGINE_REGISTER_COMPONENT(DefaultGiftPresenter);

// The choice is made once, when the menu opens: an item bought later in the same visit does not
// swap the reward under the player's eyes.
void AlternateGiftPresenter::Awake() {
    // An empty key counts as not owned, and so does a stored value other than 1.
    const bool owned = !_checkablePPID.empty() && SaveStore::GetInt(_checkablePPID) == 1;
    if (_defaultPresenter) _defaultPresenter->SetActive(!owned);
    if (_alternatePresenter) _alternatePresenter->SetActive(owned);
    _targetEvent = owned ? &_alternateUnlock : &_defaultUnlock;
}

// The pointer starts at the default event, so there is an event to invoke even if Awake has not
// run.
void AlternateGiftPresenter::OnUnlockLikeCurrent() { _targetEvent->Invoke(); }

void AlternateGiftPresenter::Bind(engine::ClassBinder<AlternateGiftPresenter>& b) {
    b.base<DailyGiftPresenter>();
    b.field("_checkablePPID", &AlternateGiftPresenter::_checkablePPID)
        .field("_defaultPresenter", &AlternateGiftPresenter::_defaultPresenter)
        .field("_alternatePresenter", &AlternateGiftPresenter::_alternatePresenter)
        .field("_defaultUnlock", &AlternateGiftPresenter::_defaultUnlock)
        .field("_alternateUnlock", &AlternateGiftPresenter::_alternateUnlock);
}
ENGINE_REGISTER_COMPONENT(AlternateGiftPresenter);
