#pragma once

// What draws the live preview of the shop interior in the upgrades screen. The cosmetics
// display implements it; the shop calls it when it starts and after every buy or selection.
class IShopPreview {
public:
    virtual ~IShopPreview() = default;
    virtual void LoadVisuals() = 0;
};
