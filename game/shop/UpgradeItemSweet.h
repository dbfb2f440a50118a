#pragma once
#include "game/shop/UpgradeItem.h"

// A new kind of sweet to sell: owned is on sale in the day. Offered once at most
// NeededAmountOfDefaultClosets closet positions still show the default closet.
class UpgradeItemSweet : public UpgradeItem {
public:
    int NeededAmountOfDefaultClosets = 3;

    void TryBuyOrSelect() override;
    void CheckItemStatus() override;

    static void Bind(engine::ClassBinder<UpgradeItemSweet>& b);

protected:
    void Awake() override;
};
