/*
 * Runs one shopping visit as a sequence of frames, each making at most one tap and re-reading the
 * scene to decide the next. EndOfDayFrame starts the visit from the end-of-day screen; in the
 * shop, ShopFrame picks an item with Choose, brings its card into view with Reach, opens it, buys
 * in the item window and repeats until nothing qualifies. The chosen item stays in _target between
 * frames, so a tap that has not gone through yet is simply tried again. SceneChanged must run on
 * each scene load, since it drops that pointer and the per-visit limits.
 */
#include "app/autoplay/ShopBot.h"

#include <algorithm>
#include <cmath>

#include "app/autoplay/Observer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/progress/SaveStore.h"
#include "game/shop/InfoWindow.h"
#include "game/shop/UpgradeItem.h"
#include "game/shop/UpgradeItemSweet.h"
#include "game/shop/UpgradeSimpleItem.h"
#include "game/shop/UpgradesShop.h"

namespace app::autoplay {

namespace {

// ShopFrame counts one step per call and Reach adds another when it changes tab or scrolls, so a
// call spent scrolling costs two.
constexpr int kMaxSteps = 120;  // taps in one visit before the bot gives up and goes back

float Money() { return SaveStore::GetFloat("Money"); }

// Five days of the rent of the scales in use (the day record keeps it negative).
float Reserve() { return 5 * std::max(20.0f, -SaveStore::GetFloat("Rent")); }

bool IsSweet(const UpgradeItem* i) { return dynamic_cast<const UpgradeItemSweet*>(i) != nullptr; }
// The balance lamp is bought once like a track, but the bot counts it with the cosmetics.
bool IsCosmetic(const UpgradeItem* i) {
    return !IsSweet(i) && (dynamic_cast<const UpgradeSimpleItem*>(i) == nullptr || i->PPID == "BalanceIndicator");
}

bool Within(const engine::GameObject* o, const engine::RectTransform* container) {
    for (const engine::GameObject* p = o; p; p = p->parent())
        if (p->rectTransform() == container) return true;
    return false;
}

// Gives -1 for an item under no tab's container; Reach then skips the tab switch and goes straight
// to the card.
int TabOf(const UpgradesShop& shop, const UpgradeItem* item) {
    for (std::size_t t = 0; t < shop.Tabs.size(); ++t)
        if (Within(&item->gameObject(), shop.Tabs[t].ItemsContainer)) return static_cast<int>(t);
    return -1;
}

}  // namespace

// _visitedDay and the running totals survive, as they span visits.
void ShopBot::SceneChanged() {
    _leaving = false;
    _target = nullptr;
    _boughtSweet = false;
    _boughtCosmetic = false;
    _steps = 0;
}

bool ShopBot::EndOfDayFrame() {
    const int day = SaveStore::GetInt("Days");
    if (_visitedDay == day) return false;
    const engine::GameObject* shop = _see.Object("Canvas/Shop");
    if (!Observer::Shown(shop)) return false;
    _activity = "opening the upgrades shop";
    // The day is recorded only once the tap is accepted, so a refused one is retried on a later
    // frame.
    if (!_tap(shop, 30)) return false;
    _visitedDay = day;
    return true;
}

UpgradeItem* ShopBot::Choose(bool& sweet) const {
    const float money = Money();
    const float reserve = Reserve();
    UpgradeItem* firstSweet = nullptr;  // the next sweet for sale, affordable or not
    UpgradeItem* cheapest = nullptr;
    // Inactive items are included because cards on unselected tabs can be for sale too.
    for (UpgradeItem* i : _see.FindAll<UpgradeItem>(true)) {
        if (i->State() != UpgradeItem::kForSale || i->Cost <= 0) continue;
        if (IsSweet(i)) {
            if (!firstSweet) firstSweet = i;
        } else if (IsCosmetic(i) && (!cheapest || i->Cost < cheapest->Cost)) {
            cheapest = i;
        }
    }
    // With a rent of -30 the reserve is 150, so a sweet costing 200 needs at least 350 in the
    // till.
    if (firstSweet && !_boughtSweet && money - firstSweet->Cost >= reserve) {
        sweet = true;
        return firstSweet;
    }
    // The next sweet's price is held back even when it can't be afforded yet: with a reserve of
    // 150 and a sweet at 200, a cosmetic at 40 needs 390.
    const float keep = reserve + (firstSweet ? static_cast<float>(firstSweet->Cost) : 0);
    if (cheapest && !_boughtCosmetic && money - cheapest->Cost >= keep) {
        sweet = false;
        return cheapest;
    }
    return nullptr;
}

void ShopBot::Leave() {
    // Latches until the scene changes, so every later ShopFrame only presses the back button.
    _leaving = true;
    _activity = "leaving the upgrades shop";
    _tap(_see.Object("Canvas/BackButton"), 30);
}

// Brings the item's card into view: its tab, then the arrows. True when the card takes a tap.
bool ShopBot::Reach(UpgradeItem* item) {
    UpgradesShop* shop = _see.Find<UpgradesShop>();
    if (!shop) return false;
    const int tab = TabOf(*shop, item);
    if (tab >= 0 && shop->SelectedTab() != tab) {
        _activity = "opening a tab of the shop";
        _tap(_see.Object("Canvas/BotUI/TabsBar/Tab" + std::to_string(tab)), 20);
        ++_steps;
        return false;
    }
    if (_see.TapPoint(&item->gameObject())) return true;
    const engine::GameObject* rows = _see.Object("Canvas/BotUI/Rows");
    const engine::RectTransform* card = item->gameObject().rectTransform();
    if (!rows || !rows->rectTransform() || !card) return false;
    const engine::Rect view = rows->rectTransform()->WorldRect();
    const engine::Rect at = card->WorldRect();
    _activity = "scrolling the shop's row";
    // Compares centres: a view from 100 to 900 has its centre at 500, so a card centred at 950
    // calls for the right arrow.
    _tap(_see.Object(at.x + at.w / 2 > view.x + view.w / 2 ? "Canvas/BotUI/Right" : "Canvas/BotUI/Left"), 20);
    ++_steps;
    return false;
}

void ShopBot::ShopFrame() {
    if (_leaving) return Leave();
    if (++_steps > kMaxSteps) return Leave();

    // The first visit's guide: the button that opens the shelves.
    const engine::GameObject* guide = _see.Object("Canvas/GuideScreen");
    if (Observer::Shown(guide)) {
        _activity = "opening the shelves";
        _tap(_see.Object("Canvas/SwitchMode"), 40);
        return;
    }

    // A purchase went through: count it, then make sure a cosmetic shows.
    if (_target && _target->State() == UpgradeItem::kOwned) {
        // The cost is measured as the drop in the till since the buy tap, not taken from the
        // item's price.
        _spent += _moneyBefore - Money();
        (_targetSweet ? _sweets : _cosmetics) += 1;
        (_targetSweet ? _boughtSweet : _boughtCosmetic) = true;
        UpgradeItem* done = _target;
        _target = nullptr;
        if (!_targetSweet && _target == nullptr && done->Select && Observer::Shown(done->Select)) {
            _activity = "selecting what it bought";
            _tap(done->Select, 20);
            return;
        }
    }

    InfoWindow* info = InfoWindow::Instance;
    if (info && info->IsOpen()) {
        // Buys only if the window shows the chosen item. Otherwise, including right after a
        // purchase has cleared _target, the window is closed and the next frame chooses afresh.
        if (_target && info->CurrentItem == _target && info->BuyButton && Observer::Shown(info->BuyButton)) {
            _activity = "buying in the item window";
            _moneyBefore = Money();
            _tap(info->BuyButton, 30);
        } else {
            _activity = "closing the item window";
            _tap(_see.Object("Canvas/InfoWindow/Close"), 30);
            _target = nullptr;
        }
        return;
    }

    if (!_target) _target = Choose(_targetSweet);
    if (!_target) return Leave();
    if (!Reach(_target)) return;
    _activity = "opening an item's card";
    _tap(&_target->gameObject(), 30);
}

}  // namespace app::autoplay
