#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/InputModule.h"
#include "engine/input/WorldPicking.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Text.h"
#include "game/day/DayLogic.h"
#include "game/progress/SaveStore.h"
#include "game/scales/Pot.h"
#include "game/scales/Scales.h"
#include "tests/game/scales/ScalesFixture.h"

namespace {

// The shipped day scene: its customers and goods on the scales models of the include.
class DaySceneScalesTest : public scalestest::ScalesFixture {
protected:
    void LoadDayScene() {
        SaveStore::SetInt("Days", 5);
        SaveStore::SetInt("Rated", 1);
        SaveStore::SetInt("RegularsVisits", 3);  // the regulars have all been: nobody visits a free day
        SaveStore::SetInt("NeighbourVisits", 4);
        SaveStore::SetInt("CurrentProducer", 2);
        SaveStore::SetInt("Candy0", 1);
        // The bandits are beaten: an ordinary customer comes first (none served so far is a bandit's turn).
        for (const char* bandit : {"Peper", "Wolf", "Bush"}) SaveStore::SetInt(bandit, 1);
        LoadContentScene("Day");
        engine->GetModule<engine::InputModule>()->SetWorldPicker(&engine::PickCollider);
        input = std::make_unique<cwtest::InputDriver>(*engine);
        StepFrames(3);
    }
    // The counter-weights that make up the grams, largest first.
    std::vector<engine::GameObject*> WeightsFor(int grams) const {
        std::vector<engine::GameObject*> out;
        for (int g : {1000, 500, 250, 200, 100, 50})
            if (g <= grams) {
                out.push_back(Weight(g));
                grams -= g;
            }
        return out;
    }
};

TEST_F(DaySceneScalesTest, EveryShopModelIsThereAndTheChosenOneIsShown) {
    SaveStore::SetInt("SelectedScales", 3);
    LoadDayScene();
    // Models 0 to 7: one for every scales item of the upgrades shop.
    ASSERT_EQ(Day().Scales.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        ASSERT_NE(Day().Scales[i], nullptr) << i;
        EXPECT_EQ(Day().Scales[i]->gameObject().activeSelf(), i == 3) << i;
        EXPECT_GT(Day().Scales[i]->Rent, 0) << i;
    }
    EXPECT_EQ(Day().CurrentScales(), Day().Scales[3]);
    EXPECT_FLOAT_EQ(Day().Scales[0]->Rent, 20);

    // A model swapped in later starts as it is first shown: the stored streak on its display.
    SaveStore::SetInt("WinStreak", 42);
    Day().ChangeCurrentScales(Day().Scales[2]);
    StepFrames(2);
    EXPECT_EQ(Day().WinStreak, 42);
    EXPECT_EQ(Shown("Shop/Scales/ScalesCanvas/Streak/Text"), "0  0  4  2");
}

TEST_F(DaySceneScalesTest, AnOrderIsWeighedAndPaidOnTheShopCounter) {
    LoadDayScene();
    Day().MassPool = {0.45f};
    ASSERT_TRUE(StepUntil([this] { return Day().DayStarted; }, 1));  // a free day nobody visits opens by itself
    ASSERT_TRUE(StepUntil([this] { return Day().AmountClients >= 1; }, 10));
    Settle(1);
    engine::GameObject* goods = Day().ThatRandom;
    ASSERT_NEAR(goods->GetComponent<engine::Rigidbody2D>()->mass(), 0.45f, 1e-6f);
    const float price = Day().AvailablePrices[Day().CurrentItemID()];

    PutOnPan({goods}, LeftPot());
    PutOnPan(WeightsFor(450), RightPot());
    ASSERT_TRUE(LeftPot().Holds(goods));
    ASSERT_FLOAT_EQ(RightPot().Weight, 0.45f);
    ClickOn("Canvas/ConfirmButton");

    EXPECT_EQ(TheScales().DoneID, 0);
    EXPECT_FLOAT_EQ(Day().DuringDayMoney, 0.45f * price);
    EXPECT_EQ(Day().WinStreak, 1);
    EXPECT_EQ(Shown("Shop/Scales/ScalesCanvas/Streak/Text"), "0  0  0  1");
    EXPECT_GT(Day().Tips, 0);
    EXPECT_FALSE(goods->activeSelf());
}

}  // namespace

// A big order put down on the goods plate lies on neither pan, also when the right pan hangs low
// under a weight left on it.
TEST_F(DaySceneScalesTest, ABigOrderOnThePlateIsOnNeitherPan) {
    for (float mass : {1.05f, 1.5f}) {
        LoadDayScene();
        PutOnPan({Weight(1000)}, RightPot());
        ASSERT_TRUE(RightPot().Holds(Weight(1000)));
        Day().MassPool = {mass};
        Day().SpawnCandie();
        Settle(1.5);
        ASSERT_NE(Day().ThatRandom, nullptr);
        EXPECT_FALSE(RightPot().Holds(Day().ThatRandom)) << mass;
        EXPECT_FALSE(LeftPot().Holds(Day().ThatRandom)) << mass;
    }
}
