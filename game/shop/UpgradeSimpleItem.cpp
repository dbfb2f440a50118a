/*
 * Sells an item once through the base class's Buy, leaving the drawing to UpgradeItem.
 */
#include "game/shop/UpgradeSimpleItem.h"

#include "engine/core/Registry.h"
#include "game/shop/UpgradesEvents.h"

void UpgradeSimpleItem::Awake() {
    // The base Awake draws the card, so the slot name has to be ready first.
    SlotPPName = PPID;
    UpgradeItem::Awake();
}

void UpgradeSimpleItem::TryBuyOrSelect() {
    if (!HasKey() || State() != kForSale || !Buy()) return;
    if (UpgradesEvents::Instance) UpgradesEvents::Instance->CheckAll();
    ReportUnlock();
}

void UpgradeSimpleItem::Bind(engine::ClassBinder<UpgradeSimpleItem>& b) { b.base<UpgradeItem>(); }
ENGINE_REGISTER_COMPONENT(UpgradeSimpleItem);
