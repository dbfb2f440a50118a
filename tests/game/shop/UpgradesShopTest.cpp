/*
 * Drives the upgrades screen with simulated clicks and compares the save store, the money, the
 * recorded analytics and the active parts of cards and window afterwards. A test first stores the
 * item states it needs, then calls Open, which fills in the remaining keys and loads the scene,
 * and then clicks through tabs, cards and the window. Item states are plain integers: below 0 the
 * item is not sold, 0 is on sale, 1 is owned, and the panel uses 2 for owned but put away. The
 * chosen item of a slot is kept apart, under "Selected" plus the slot's name. Some tests go on
 * into the day scene, and two build small scenes of their own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <variant>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/platform/Analytics.h"
#include "engine/ui/Button.h"
#include "game/day/DayLogic.h"
#include "game/progress/SaveStore.h"
#include "game/progress/SceneTransition.h"
#include "game/shop/InfoWindow.h"
#include "game/shop/ItemsUnlocker.h"
#include "game/shop/UpgradeItem.h"
#include "game/shop/UpgradesShop.h"
#include "tests/support/SceneFixture.h"

namespace {

const std::string kRows = "Canvas/BotUI/Rows/Rail/";
const std::string kWindow = "Canvas/InfoWindow/";

// The game's upgrades screen, driven by clicks as a player drives it.
class UpgradesShopTest : public cwtest::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        auto game = std::make_unique<engine::RecordingAnalytics>();
        analytics = game.get();
        // The raw pointer is taken before the move because the unique_ptr is null afterwards. Only
        // the first of the two recorders is kept for the tests to read.
        engine->SetAnalytics(std::move(game), std::make_unique<engine::RecordingAnalytics>());
        // English is fixed here because tests compare shown texts such as "Locked".
        SaveStore::SetInt("Language", 0);
    }

    // A later visit: the first-visit guide is done, the first-start values are stored.
    void Open(float money, bool guideDone = true) {
        SaveStore::SetFloat("Money", money);
        // With guideDone false the key is left alone rather than cleared, so the guide can run
        // only if nothing stored it earlier.
        if (guideDone) SaveStore::SetInt("NewShopGuide", 1);
        // Only absent keys are filled, so a state that a test stores before calling Open survives,
        // and so does one changed by an earlier visit in the same test.
        for (auto [k, v] : {std::pair{"Walls0", 1}, {"Paint0", 1}, {"Candy0", 1}, {"Lamp", 0}, {"Candy10", -1}, {"Candy3", -1}})
            if (!SaveStore::HasKey(k)) SaveStore::SetInt(k, v);
        LoadContentScene("UpgradesScreen");
        StepFrames(3);
    }
    // Card(0, "Candy1") gives "Canvas/BotUI/Rows/Rail/Tab0/Candy1"; callers append "/Buy",
    // "/Select" or "/Selected" for its parts.
    std::string Card(int tab, const std::string& ppid) const { return kRows + "Tab" + std::to_string(tab) + "/" + ppid; }
    void Tab(int tab) {
        ClickOn("Canvas/BotUI/TabsBar/Tab" + std::to_string(tab));
        StepSeconds(0.5);
    }
    // Opens the card's window and presses one of its buttons.
    void Through(const std::string& card, const std::string& button) {
        // Time is stepped between the two clicks so that the window is up before its button is
        // pressed. The window is not closed afterwards, which lets the deselect test go on reading
        // it.
        ClickOn(card);
        StepSeconds(0.4);
        ClickOn(kWindow + button);
        StepSeconds(0.4);
    }
    // A path that finds nothing gives false just as an inactive object does, so a false result
    // alone does not prove that the object exists.
    bool Active(const std::string& path) const {
        engine::GameObject* o = Find(path);
        return o && o->activeInHierarchy();
    }
    // Counts purchases reported for one item. Both the item's name and the "shop_buy" type must
    // match, so an unlock reported with another type is left out.
    int Unlocks(const std::string& ppid) const {
        return static_cast<int>(std::count_if(analytics->events.begin(), analytics->events.end(), [&](const auto& e) {
            if (e.first != "skin_unlock") return false;
            auto text = [&](const char* key) {
                for (const auto& [k, v] : e.second)
                    if (k == key && std::holds_alternative<std::string>(v)) return std::get<std::string>(v);
                return std::string();
            };
            return text("skin_name") == ppid && text("unlock_type") == "shop_buy";
        }));
    }

    // Borrowed: the engine owns the recorder, so this is valid only while the engine keeps it.
    engine::RecordingAnalytics* analytics = nullptr;
};

// Pins the edge of the price check: 150 against a cost of 150 must pass, so the comparison has to
// admit equality.
TEST_F(UpgradesShopTest, MoneyExactlyTheCostBuysAndLeavesNothing) {
    Open(150);  // Lollipops cost 150
    Through(Card(0, "Candy1"), "BuyButton");
    EXPECT_EQ(SaveStore::GetInt("Candy1"), 1);
    EXPECT_FLOAT_EQ(SaveStore::GetFloat("Money"), 0);
    EXPECT_EQ(Shown("Canvas/MoneyBox/Value"), "0.0");
    EXPECT_EQ(Unlocks("Candy1"), 1);
    EXPECT_FALSE(Active(Card(0, "Candy1") + "/Buy"));
    EXPECT_TRUE(Active(Card(0, "Candy1") + "/Selected"));
}

TEST_F(UpgradesShopTest, NotEnoughMoneyChangesNothing) {
    // Just 0.1 short of the price. The purchase is tried by both routes, the card's own button and
    // the window's, and neither may alter the state, the money or the analytics.
    Open(149.9f);
    ClickOn(Card(0, "Candy1") + "/Buy");
    StepFrames(3);
    Through(Card(0, "Candy1"), "BuyButton");
    EXPECT_EQ(SaveStore::GetInt("Candy1"), 0);
    EXPECT_FLOAT_EQ(SaveStore::GetFloat("Money"), 149.9f);
    EXPECT_EQ(Unlocks("Candy1"), 0);
    EXPECT_TRUE(Active(Card(0, "Candy1") + "/Buy"));
}

// SelectedWalls holds the number of the chosen wall, so buying Walls2 moves it from 1 to 2 and
// leaves 1000 - 600 = 400. Walls1 remains owned, and its card must therefore turn from Selected to
// Select rather than back to Buy.
TEST_F(UpgradesShopTest, BuyingSelectsTheItemAndTheSlotsFormerItemShowsSelect) {
    SaveStore::SetInt("Walls1", 1);
    SaveStore::SetInt("SelectedWalls", 1);
    Open(1000);
    Tab(UpgradesShop::kWallsTab);
    EXPECT_TRUE(Active(Card(2, "Walls1") + "/Selected"));
    ClickOn(Card(2, "Walls2") + "/Buy");  // 600
    StepFrames(3);
    EXPECT_EQ(SaveStore::GetInt("Walls2"), 1);
    EXPECT_EQ(SaveStore::GetInt("SelectedWalls"), 2);
    EXPECT_FLOAT_EQ(SaveStore::GetFloat("Money"), 400);
    EXPECT_TRUE(Active(Card(2, "Walls2") + "/Selected"));
    EXPECT_TRUE(Active(Card(2, "Walls1") + "/Select"));
    EXPECT_FALSE(Active(Card(2, "Walls1") + "/Selected"));
}

// Selecting moves only the slot's number from 0 to 1. The item's state is already 1, so neither
// the money nor the unlock count may change.
TEST_F(UpgradesShopTest, SelectingAnOwnedItemNeverCharges) {
    SaveStore::SetInt("Walls1", 1);
    SaveStore::SetInt("SelectedWalls", 0);
    Open(500);
    Tab(UpgradesShop::kWallsTab);
    ClickOn(Card(2, "Walls1") + "/Select");
    StepFrames(3);
    EXPECT_EQ(SaveStore::GetInt("SelectedWalls"), 1);
    EXPECT_FLOAT_EQ(SaveStore::GetFloat("Money"), 500);
    // Selecting the slot's own selection again through the window charges nothing either.
    ClickOn(Card(2, "Walls1"));
    StepSeconds(0.4);
    // An item that is both owned and in use shows the Buyed mark in place of the buy and select
    // buttons.
    EXPECT_FALSE(Active(kWindow + "BuyButton"));
    EXPECT_FALSE(Active(kWindow + "SelectButton"));
    EXPECT_TRUE(Active(kWindow + "Buyed"));
    EXPECT_FLOAT_EQ(SaveStore::GetFloat("Money"), 500);
    EXPECT_EQ(Unlocks("Walls1"), 0);
}

TEST_F(UpgradesShopTest, DeselectAndReselectWithoutCharge) {
    SaveStore::SetInt("Panel", 1);
    SaveStore::SetInt("SelectedPanel", 1);
    Open(300);
    Tab(UpgradesShop::kWallsTab);
    Through(Card(2, "Panel"), "DeselectButton");
    // Putting the panel away changes two keys together: its own state goes from 1 to 2, which
    // still means owned, and the slot's selection goes from 1 to 0. Selecting it again must
    // restore both.
    EXPECT_EQ(SaveStore::GetInt("Panel"), 2);
    EXPECT_EQ(SaveStore::GetInt("SelectedPanel"), 0);
    // The open window now offers only the select button, never a buy button for an owned item.
    EXPECT_FALSE(Active(kWindow + "BuyButton"));
    EXPECT_TRUE(Active(kWindow + "SelectButton"));
    ClickOn(kWindow + "SelectButton");
    StepSeconds(0.4);
    EXPECT_EQ(SaveStore::GetInt("Panel"), 1);
    EXPECT_EQ(SaveStore::GetInt("SelectedPanel"), 1);
    EXPECT_FLOAT_EQ(SaveStore::GetFloat("Money"), 300);
    EXPECT_TRUE(Active(kWindow + "DeselectButton"));
}

TEST_F(UpgradesShopTest, AnOwnedSweetCannotBeBoughtAgain) {
    SaveStore::SetInt("Candy2", 1);
    Open(1000);
    ClickOn(Card(0, "Candy2"));
    StepSeconds(0.4);
    EXPECT_FALSE(Active(kWindow + "BuyButton"));
    EXPECT_FALSE(Active(kWindow + "SelectButton"));
    // Called directly, past the hidden buttons, so the item's own check has to refuse the second
    // purchase.
    Get<UpgradeItem>(Card(0, "Candy2"))->TryBuyOrSelect();
    EXPECT_FLOAT_EQ(SaveStore::GetFloat("Money"), 1000);
}

TEST_F(UpgradesShopTest, UnavailableAndOutOfStockItemsAreNotSold) {
    // Stored before Open so that the cards start out with these states; -1 and -2 are both
    // refused, whatever the money.
    SaveStore::SetInt("Scales5", -1);
    SaveStore::SetInt("Scales6", -2);
    Open(5000);
    Tab(1);
    ClickOn("Canvas/BotUI/Right");  // the balance lamp leads the row: one card along
    StepSeconds(0.4);
    for (const char* ppid : {"Scales5", "Scales6"}) {
        SCOPED_TRACE(ppid);
        auto* buy = Find(Card(1, ppid) + "/Buy")->GetComponent<engine::Button>();
        EXPECT_FALSE(buy->interactable());
        ClickOn(Card(1, ppid));
        StepSeconds(0.4);
        EXPECT_FALSE(Active(kWindow + "BuyButton"));
        // The disabled button cannot deliver this call, so it is made by hand to show that the
        // item itself refuses too.
        Get<UpgradeItem>(Card(1, ppid))->TryBuyOrSelect();
        ClickOn(kWindow + "Close");
        StepSeconds(0.4);
    }
    // The window keeps the text of the card opened last, so this reads the description for
    // Scales6. The order of the list above matters: with Scales5 last, another card's text would
    // be checked.
    EXPECT_EQ(Shown(kWindow + "Description"), "Product is out of stock");
    EXPECT_EQ(Shown(Card(1, "Scales6") + "/Buy/Price"), "Locked");
    EXPECT_FLOAT_EQ(SaveStore::GetFloat("Money"), 5000);
    EXPECT_EQ(SaveStore::GetInt("Scales5"), -1);
    EXPECT_EQ(SaveStore::GetInt("Scales6"), -2);
}

TEST_F(UpgradesShopTest, ASweetBoughtBetweenDaysGoesOnSaleInTheNextDay) {
    // Open stores -1 for Candy10 before the scene loads, so the 0 read below was written while the
    // screen started, not by the test.
    Open(1000);
    // The closet rule offers the truffles at once; they sit further along the row.
    EXPECT_EQ(SaveStore::GetInt("Candy10"), 0);
    // Eight presses bring the card within reach of a click. Each is given 0.3 s to scroll before
    // the next.
    for (int i = 0; i < 8; ++i) {
        ClickOn("Canvas/BotUI/Right");
        StepSeconds(0.3);
    }
    Through(Card(0, "Candy10"), "BuyButton");
    ASSERT_EQ(SaveStore::GetInt("Candy10"), 1);
    ClickOn("Canvas/BackButton");
    StepFrames(2);
    SaveStore::SetInt("Days", 6);
    // Marks the game as rated, so that no rating prompt pauses the day.
    SaveStore::SetInt("Rated", 1);
    LoadContentScene("Day");
    StepFrames(3);
    // The day logic may sit under any root object, so the first root is tried and then the others
    // until one has it.
    auto* day = engine->scene().roots().front()->GetComponentInChildren<DayLogic>();
    for (auto& root : engine->scene().roots())
        if (!day) day = root->GetComponentInChildren<DayLogic>();
    ASSERT_NE(day, nullptr);
    // Index 10 is read below, so the pool needs at least 11 entries; the assertion stops the test
    // before a read past the end.
    ASSERT_GT(day->ItemsPool.size(), 10u);
    const auto& pool = day->AvailablePool;
    // An item's place in ItemsPool matches the number in its key. Candy10 was just bought and
    // Candy0 is owned from the start, so both must be available, while Candy3 was stored as -1 and
    // must not be.
    EXPECT_NE(std::find(pool.begin(), pool.end(), day->ItemsPool[10]), pool.end());
    EXPECT_NE(std::find(pool.begin(), pool.end(), day->ItemsPool[0]), pool.end());
    EXPECT_EQ(std::find(pool.begin(), pool.end(), day->ItemsPool[3]), pool.end());
}

TEST_F(UpgradesShopTest, TheGuideShowsOnceAndThenTheScalesHint) {
    Open(0, false);
    EXPECT_TRUE(Active("Canvas/GuideScreen"));
    EXPECT_FALSE(Active("Canvas/ShopMode"));
    StepSeconds(0.6);
    // While the guide is up the bottom panel waits 400 units below its place; finishing the guide
    // brings it to 0.
    EXPECT_FLOAT_EQ(Find("Canvas/BotUI")->rectTransform()->anchoredPosition.y, -400);
    ClickOn("Canvas/SwitchMode");
    StepSeconds(0.8);
    EXPECT_FALSE(Active("Canvas/GuideScreen"));
    EXPECT_EQ(SaveStore::GetInt("NewShopGuide"), 1);
    EXPECT_FLOAT_EQ(Find("Canvas/BotUI")->rectTransform()->anchoredPosition.y, 0);
    // The hint starts once the guide is finished and goes out when the scales tab is opened.
    EXPECT_TRUE(Active("Canvas/BotUI/TabsBar/Tab1/Shining"));
    ClickOn("Canvas/BotUI/TabsBar/Tab1");
    StepSeconds(0.5);
    EXPECT_FALSE(Active("Canvas/BotUI/TabsBar/Tab1/Shining"));
    EXPECT_EQ(Get<UpgradesShop>("Shop")->SelectedTab(), 1);

    // The next visit: no guide, no hint.
    LoadContentScene("UpgradesScreen");
    StepFrames(3);
    EXPECT_FALSE(Active("Canvas/GuideScreen"));
    EXPECT_FALSE(Active("Canvas/BotUI/TabsBar/Tab1/Shining"));
    // Only three frames have passed since loading, so the panel must start in place instead of
    // sliding in as it does after the guide.
    EXPECT_FLOAT_EQ(Find("Canvas/BotUI")->rectTransform()->anchoredPosition.y, 0);
}

TEST_F(UpgradesShopTest, BackGoesToTheSceneItWasOpenedFrom) {
    for (const char* from : {"emptymenu", "EndDayScreen"}) {
        SCOPED_TRACE(from);
        // Set before the screen opens, as if the player had come from that scene; the back button
        // must return to this very name.
        SceneTransition::_PreviousSceneName = from;
        Open(10);
        ClickOn("Canvas/BackButton");
        StepFrames(2);
        EXPECT_EQ(engine->scene().name(), from);
    }
}

TEST_F(UpgradesShopTest, TheArrowsScrollTheRowByOneCardAPress) {
    Open(0);
    auto* row = Find(kRows + "Tab0")->rectTransform();
    // Later positions are compared with this measured start, so the test does not depend on where
    // the row is laid out.
    const float start = row->anchoredPosition.x;
    ClickOn("Canvas/BotUI/Right");
    // The second press has to add a card to the scroll's target. Counted from the row's position
    // in mid-scroll, it would end short of two cards.
    ClickOn("Canvas/BotUI/Right");  // a press while the first scroll runs
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(row->anchoredPosition.x, start - 2 * UpgradesShop::ItemWidth);
    ClickOn("Canvas/BotUI/Left");
    StepSeconds(0.5);
    // Two cards along and one back leaves the row one ItemWidth from its start.
    EXPECT_FLOAT_EQ(row->anchoredPosition.x, start - UpgradesShop::ItemWidth);
}

TEST_F(UpgradesShopTest, ColoursGoToTheWallsOrAllClosets) {
    Open(0);
    Tab(UpgradesShop::kWallsTab);
    ASSERT_TRUE(Active("Canvas/ShopMode/ColourMenu"));
    ClickOn("Canvas/ShopMode/ColourMenu/Colour2");
    StepFrames(2);
    EXPECT_EQ(SaveStore::GetInt("WallsColor"), 2);
    Tab(UpgradesShop::kClosetsTab);
    EXPECT_FALSE(Active("Canvas/ShopMode/ColourMenu"));
    ClickOn("Canvas/ShopMode/ClosetColourMenu/Colour1");
    StepFrames(2);
    // One press in the closets' menu writes the same colour to all three closets, and the walls
    // must keep the 2 chosen earlier.
    for (const char* k : {"firstColor", "secondColor", "thirdColor"}) EXPECT_EQ(SaveStore::GetInt(k), 1) << k;
    EXPECT_EQ(SaveStore::GetInt("WallsColor"), 2);
    Tab(0);
    EXPECT_FALSE(Active("Canvas/ShopMode/ColourMenu"));
    EXPECT_FALSE(Active("Canvas/ShopMode/ClosetColourMenu"));
}

// A card whose marks, button or key are missing is skipped: the rest of the shop works.
TEST_F(UpgradesShopTest, ADamagedCardIsSkipped) {
    // Bare has a key but none of the child objects that show a card's state; NoKey has no PPID.
    // Both buttons are wired to TryBuyOrSelect in the data, and the cards stand far enough apart
    // that a click reaches only one.
    LoadScene(R"({"objects": [
      {"name": "Events", "components": [{"type": "UpgradesEvents"}]},
      {"name": "Canvas", "rect": {"stretch": true}, "components": [{"type": "Canvas"}], "children": [
        {"name": "Bare", "rect": {"size": [200, 200], "anchoredPosition": [-400, 0]},
         "components": [{"type": "Image"}, {"type": "Button", "onClick": [{"target": "Canvas/Bare#UpgradeItem", "method": "TryBuyOrSelect"}]},
                        {"type": "UpgradeItem", "PPID": "Walls1", "SlotPPName": "Walls", "SlotPPID": 1, "Cost": 50}]},
        {"name": "NoKey", "rect": {"size": [200, 200], "anchoredPosition": [400, 0]},
         "components": [{"type": "Image"}, {"type": "Button", "onClick": [{"target": "Canvas/NoKey#UpgradeItem", "method": "TryBuyOrSelect"}]},
                        {"type": "UpgradeItem", "SlotPPName": "Walls", "SlotPPID": 2, "Cost": 50}]}]}]})");
    SaveStore::SetFloat("Money", 100);
    StepFrames(2);
    // The keyless card is pressed while the money, 100, would cover its cost of 50, so an
    // unchanged sum shows that it was skipped and not merely too dear.
    ClickOn("Canvas/NoKey");
    StepFrames(2);
    EXPECT_FLOAT_EQ(SaveStore::GetFloat("Money"), 100);
    EXPECT_FALSE(SaveStore::HasKey(""));
    ClickOn("Canvas/Bare");
    StepFrames(2);
    EXPECT_EQ(SaveStore::GetInt("Walls1"), 1);
    EXPECT_EQ(SaveStore::GetInt("SelectedWalls"), 1);
    // The bare card still sells: 100 - 50 leaves 50, and its slot number, 1, becomes the
    // selection.
    EXPECT_FLOAT_EQ(SaveStore::GetFloat("Money"), 50);
}

TEST_F(UpgradesShopTest, AnUnlockerNeverTakesBackAnOwnedItem) {
    LoadScene(R"({"objects": [{"name": "U", "components": [{"type": "ItemsUnlocker", "_itemsPPID": ["Lamp2", "Lamp3", "Paint12"]}]}]})");
    // One item for each case: -1 and -2 are both raised to 0, while the owned 1 must stay, since
    // lowering it to 0 would put it on sale again.
    SaveStore::SetInt("Lamp2", -1);
    SaveStore::SetInt("Lamp3", 1);
    SaveStore::SetInt("Paint12", -2);
    engine::GameObject* u = Find("U");
    auto* unlocker = u->GetComponent<ItemsUnlocker>();
    ASSERT_NE(unlocker, nullptr);
    unlocker->UnlockAll();
    EXPECT_EQ(SaveStore::GetInt("Lamp2"), 0);
    EXPECT_EQ(SaveStore::GetInt("Lamp3"), 1);
    EXPECT_EQ(SaveStore::GetInt("Paint12"), 0);
}

}  // namespace

// The balance lamp is the scales tab's first, cheap card: bought once through its window, it
// lights on the scales of the next day (and not before).
TEST_F(UpgradesShopTest, TheBalanceLampIsBoughtOnceAndLightsTheNextDay) {
    // 130 pays for the lamp at 120 once and leaves 10.
    Open(130);
    Tab(1);
    auto* lamp = Get<UpgradeItem>(Card(1, "BalanceIndicator"));
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(Shown(Card(1, "BalanceIndicator") + "/Buy/Price"), "120");
    // The row is ordered by the cards' x positions, so a smaller x than these others places the
    // lamp ahead of them.
    for (const char* other : {"Scales1", "Scales7", "Weights1"})
        EXPECT_LT(Find(Card(1, "BalanceIndicator"))->rectTransform()->anchoredPosition.x,
                  Find(Card(1, other))->rectTransform()->anchoredPosition.x) << other;
    Through(Card(1, "BalanceIndicator"), "BuyButton");
    EXPECT_EQ(SaveStore::GetInt("BalanceIndicator"), 1);
    EXPECT_FLOAT_EQ(SaveStore::GetFloat("Money"), 10);
    EXPECT_EQ(Unlocks("BalanceIndicator"), 1);
    EXPECT_FALSE(Active(Card(1, "BalanceIndicator") + "/Buy"));
    // Owned: the window offers nothing more, and another press charges nothing.
    ClickOn(Card(1, "BalanceIndicator"));
    StepSeconds(0.4);
    EXPECT_FALSE(Active(kWindow + "BuyButton"));
    EXPECT_FALSE(Active(kWindow + "SelectButton"));
    EXPECT_FLOAT_EQ(SaveStore::GetFloat("Money"), 10);

    SaveStore::SetInt("Days", 6);
    SaveStore::SetInt("Rated", 1);
    LoadContentScene("Day");
    StepFrames(3);
    EXPECT_TRUE(Active("Shop/Scales/Model0/Lamp"));
}
