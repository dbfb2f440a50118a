/*
 * Makes a card that is bought without being put in a slot and that goes on sale by itself. The
 * offer is rechecked at each redraw, since the base class reaches the CheckItemStatus override.
 */
#include "game/shop/UpgradeItemSweet.h"

#include "engine/core/Registry.h"
#include "game/progress/SaveStore.h"
#include "game/shop/UpgradesEvents.h"
#include "game/shop/UpgradesShop.h"

void UpgradeItemSweet::Awake() {
    // Set before the base Awake, whose redraw may already read the slot name.
    SlotPPName = PPID;
    UpgradeItem::Awake();
}

// Bought once, never selected: the state alone tells it is owned.
void UpgradeItemSweet::TryBuyOrSelect() {
    if (!HasKey() || State() != kForSale || !Buy()) return;
    if (UpgradesEvents::Instance) UpgradesEvents::Instance->CheckAll();
    ReportUnlock();
}

void UpgradeItemSweet::CheckItemStatus() {
    // With 1 needed, two default closets leave state -1 and one turns it to 0. Later closet
    // changes do not undo this, since only -1 is tested.
    if (!PPID.empty() && State() == kUnavailable && NeededAmountOfDefaultClosets >= UpgradesShop::DefaultClosetsAmount())
        SaveStore::SetInt(PPID, kForSale);
    UpgradeItem::CheckItemStatus();
}

void UpgradeItemSweet::Bind(engine::ClassBinder<UpgradeItemSweet>& b) {
    b.base<UpgradeItem>();
    b.field("NeededAmountOfDefaultClosets", &UpgradeItemSweet::NeededAmountOfDefaultClosets);
}
ENGINE_REGISTER_COMPONENT(UpgradeItemSweet);
