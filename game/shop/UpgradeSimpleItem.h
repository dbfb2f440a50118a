#pragma once
#include "game/shop/UpgradeItem.h"

// An item bought once and not selected, such as a music track.
class UpgradeSimpleItem : public UpgradeItem {
public:
    void TryBuyOrSelect() override;

    static void Bind(engine::ClassBinder<UpgradeSimpleItem>& b);

protected:
    void Awake() override;
};
