#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "engine/physics/Rigidbody2D.h"
#include "game/day/Customer.h"
#include "game/day/DayLogic.h"
#include "game/progress/SaveStore.h"
#include "game/scales/Pot.h"
#include "game/scales/Scales.h"
#include "game/services/EventSender.h"
#include "tests/game/scales/ScalesFixture.h"

using scalestest::Param;
using scalestest::ShopSetup;

class ScalesJudgementTest : public scalestest::ScalesFixture {};

// A customer who runs out of patience while the goods lie on a pan: the goods go, nothing is paid
// or counted as a mistake, the streak ends and the customer says a waited-too-long phrase.
TEST_F(ScalesJudgementTest, CustomerWhoWaitedTooLongLeavesWithNothing) {
    SaveStore::SetInt("WinStreak", 9);
    LoadShop({.waitingCoef = 60});  // about 1.7 s of patience
    engine::GameObject* goods = ServeOrder(0.5f);
    ASSERT_NE(goods, nullptr);
    Customer* customer = Day().CurrentCustomer();
    DragTo(goods, AbovePan(LeftPot()));
    DragTo(Weight(500), AbovePan(RightPot()));
    ASSERT_TRUE(StepUntil([&] { return TheScales().DoneID != 3; }, 5));

    EXPECT_EQ(TheScales().DoneID, 2);
    EXPECT_LT(customer->MoodFloat, 0);
    EXPECT_FLOAT_EQ(Day().DuringDayMoney, 0);
    EXPECT_FLOAT_EQ(Day().Revenue, 0);
    EXPECT_FLOAT_EQ(Day().Tips, 0);
    EXPECT_EQ(Day().Mistakes, 0);
    EXPECT_EQ(Day().WinStreak, 0);
    EXPECT_EQ(SaveStore::GetInt("WinStreak"), 0);
    EXPECT_FALSE(goods->activeSelf());
    auto reports = Reported("weighing");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(std::get<std::string>(*Param(reports[0], "result")), "lose");
}

// The confirm button only works once the goods lie on a pan; the first weighing reports number 1
// whatever the day, and the count goes on from the store.
TEST_F(ScalesJudgementTest, WeighingsAreCountedAcrossDays) {
    SaveStore::SetInt("Days", 12);
    LoadShop();
    engine::GameObject* goods = ServeOrder(0.25f);
    ASSERT_NE(goods, nullptr);
    ClickConfirm();  // nothing on the pans yet: the button does nothing
    EXPECT_EQ(TheScales().DoneID, 3);
    EXPECT_TRUE(Reported("weighing").empty());

    PutOnPan({goods}, LeftPot());
    PutOnPan({Weight(250)}, RightPot());
    ClickConfirm();
    auto reports = Reported("weighing");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(std::get<int>(*Param(reports[0], "weight_number")), 1);
    EXPECT_EQ(std::get<int>(*Param(reports[0], "level")), 12);
    EXPECT_EQ(std::get<std::string>(*Param(reports[0], "result")), "win");
    EXPECT_EQ(SaveStore::GetInt("WGAmountOfW"), 1);

    // The next customer, short-weighted; the count continues.
    Day().MassPool = {1.0f};
    ASSERT_TRUE(StepUntil([this] { return Day().AmountClients >= 2; }, 10));
    Settle(0.7);
    engine::GameObject* next = Day().ThatRandom;
    PutOnPan({next}, RightPot());
    PutOnPan({Weight(1000), Weight(500)}, LeftPot());
    ClickConfirm();
    reports = Reported("weighing");
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(std::get<int>(*Param(reports[1], "weight_number")), 2);
    EXPECT_EQ(std::get<std::string>(*Param(reports[1], "result")), "lose");
    EXPECT_EQ(TheScales().DoneID, 1);
    EXPECT_EQ(EventSender::AmountOfWeights(), 2);
}

TEST_F(ScalesJudgementTest, WithoutAnAnalyticsServiceNothingIsCounted) {
    SaveStore::SetInt("WGAmountOfW", 7);
    LoadShop({.analytics = false});
    engine::GameObject* goods = ServeOrder(0.5f);
    PutOnPan({goods}, LeftPot());
    PutOnPan({Weight(500)}, RightPot());
    ClickConfirm();
    EXPECT_EQ(TheScales().DoneID, 0);
    EXPECT_FLOAT_EQ(Day().DuringDayMoney, 6.25f);
    EXPECT_EQ(SaveStore::GetInt("WGAmountOfW"), 7);
}

// A bandit's takings go through the same loss booking: money, revenue, the payment text; the
// caller starts the answer, and the streak is only shown again.
TEST_F(ScalesJudgementTest, LossBookingKeepsTheStreakAndHidesTheGoods) {
    SaveStore::SetInt("WinStreak", 3);
    LoadShop();
    engine::GameObject* goods = ServeOrder(0.5f);
    ASSERT_NE(goods, nullptr);
    TheScales().LooseMoneyWeight(1.25f);
    EXPECT_FLOAT_EQ(Day().DuringDayMoney, -1.25f);
    EXPECT_FLOAT_EQ(Day().Revenue, -1.2f);
    EXPECT_EQ(Shown("Canvas/Payment/Text"), "-1.2");
    EXPECT_EQ(TheScales().DoneID, 0);
    EXPECT_EQ(Day().WinStreak, 3);
    EXPECT_EQ(Shown("Shop/Scales/ScalesCanvas/Streak/Text"), "0  0  0  3");
    EXPECT_FALSE(goods->activeSelf());
    EXPECT_FALSE(Day().HasClient);
    EXPECT_EQ(Day().Mistakes, 0);
}

// The streak in four places, two blanks apart; the thousands place takes every digit above.
TEST_F(ScalesJudgementTest, StreakIsShownInFourPlacesAndStored) {
    SaveStore::SetInt("WinStreak", 123);
    LoadShop();
    EXPECT_EQ(Day().WinStreak, 123);
    EXPECT_EQ(Shown("Shop/Scales/ScalesCanvas/Streak/Text"), "0  1  2  3");
    const struct {
        int streak;
        const char* shown;
    } cases[] = {{0, "0  0  0  0"}, {7, "0  0  0  7"}, {40, "0  0  4  0"}, {9999, "9  9  9  9"}, {12345, "12  3  4  5"}};
    for (const auto& c : cases) {
        TheScales().SetWinstreak(c.streak);
        EXPECT_EQ(Shown("Shop/Scales/ScalesCanvas/Streak/Text"), c.shown) << c.streak;
        EXPECT_EQ(SaveStore::GetInt("WinStreak"), c.streak);
    }
}

// One decimal as a decimal number: the float is first taken to 7 significant digits, so 6.35f
// (6.3499999...) is a tie and goes to even 6.4, where rounding the double would give 6.3.
TEST(ScalesRounding, OneDecimalOfTheFloatsSevenDigits) {
    const struct {
        float in, out;
    } cases[] = {{6.25f, 6.2f}, {6.35f, 6.4f}, {0.15f, 0.2f}, {0.05f, 0}, {0.04f, 0}, {0.06f, 0.1f}, {0.004f, 0},
                 {-6.25f, -6.2f}, {-0.75f, -0.8f}, {12345.67f, 12345.7f}, {3.125f, 3.1f}, {0, 0}, {99.95f, 100}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(Scales::RoundDecimal1(c.in), c.out) << c.in;
}
