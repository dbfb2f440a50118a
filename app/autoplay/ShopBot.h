#pragma once
#include <functional>
#include <string>

namespace engine {
class GameObject;
}
class UpgradeItem;

namespace app::autoplay {

class Observer;

// The bot's shopping. After each settled day it opens the upgrades shop from the end-of-day
// screen and buys, with taps on the cards and the item window:
//   1. the first sweet of the sweets row that is for sale and leaves the reserve (five days of
//      the current rent) in the till, one sweet a visit;
//   2. then one cosmetic (or the balance lamp) a visit, the cheapest for sale, only when the money left would still
//      pay the reserve and the next sweet for sale, so new sweets always come first.
// Buying selects a cosmetic; a bought one that still shows its select mark is selected by a tap.
// Then it goes back.
class ShopBot {
public:
    using TapFn = std::function<bool(const engine::GameObject*, int cooldownFrames)>;

    ShopBot(Observer& see, TapFn tap) : _see(see), _tap(std::move(tap)) {}

    // On the end-of-day screen: true when it tapped the shop button (once per settled day).
    bool EndOfDayFrame();
    // In the upgrades shop.
    void ShopFrame();
    void SceneChanged();

    double spent() const { return _spent; }
    int sweetsBought() const { return _sweets; }
    int cosmeticsBought() const { return _cosmetics; }
    const std::string& activity() const { return _activity; }

private:
    UpgradeItem* Choose(bool& sweet) const;
    bool Reach(UpgradeItem* item);
    void Leave();

    Observer& _see;
    TapFn _tap;
    int _visitedDay = 0;
    bool _leaving = false;
    bool _boughtSweet = false;
    bool _boughtCosmetic = false;
    UpgradeItem* _target = nullptr;
    bool _targetSweet = false;
    float _moneyBefore = 0;
    int _steps = 0;
    double _spent = 0;
    int _sweets = 0;
    int _cosmetics = 0;
    std::string _activity;
};

}  // namespace app::autoplay
