#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "engine/physics/Rigidbody2D.h"
#include "game/day/Customer.h"
#include "game/day/DayLogic.h"
#include "game/progress/SaveStore.h"
#include "game/scales/Pot.h"
#include "game/scales/Scales.h"
#include "tests/game/scales/ScalesFixture.h"
#include "tests/support/CaseName.h"

using scalestest::Param;

namespace {

enum class Side { Left, Right };

// One weighing as a player makes it: the order, where the goods go, the counter-weights on each
// pan, and what the shop books for it.
struct WeighingCase {
    const char* name;
    float mass;
    Side goodsPan;
    std::vector<int> withGoods;  // counter-weights put on the goods pan, grams
    std::vector<int> opposite;   // counter-weights on the other pan, grams
    int doneId;
    float money;                 // today's money after the weighing
    float revenue;
    float tips;
    int streak;                  // from a stored streak of 4
    int mistakes;
    std::string payment;         // the floating payment text ("" when none)
    std::string result;          // the weighing report
    int purchased, ideal, wrong, gotGoods;
    int face;
};

void PrintTo(const WeighingCase& c, std::ostream* os) { *os << c.name; }

// Price 12.5 per kg, tips 0.1 per unit paid.
const WeighingCase kCases[] = {
    // 0.5 kg against 500 g: paid 6.25 (revenue 6.2, ties to even), tips 0.625 -> 0.6, streak 5.
    {"Ideal", 0.5f, Side::Left, {}, {500}, 0, 6.25f, 6.2f, 0.6f, 5, 0, "+6.2", "win", 1, 1, 0, 1, 0},
    // 0.45 kg of counter-weights within the accuracy: paid for 0.45 kg, no tips, the streak ends.
    {"CloseEnough", 0.5f, Side::Left, {}, {250, 200}, 0, 5.625f, 5.6f, 0, 0, 0, "+5.6", "win", 1, 0, 0, 1, 0},
    // A 250 g weight beside 0.25 kg of goods, 500 g opposite: ideal, but only 0.25 kg sold.
    {"WeightOnTheGoodsPan", 0.25f, Side::Left, {250}, {500}, 0, 3.125f, 3.1f, 0.3f, 5, 0, "+3.1", "win", 1, 1, 0, 1, 0},
    // Goods on the right pan, 1 kg on the left: short weight.
    {"ShortWeight", 0.5f, Side::Right, {}, {1000}, 1, 0, 0, 0, 0, 1, "", "lose", 0, 0, 1, 0, 2},
    // 1 kg of goods against 500 g: the extra 0.5 kg is lost, 6.25 (shown and booked as 6.2).
    {"OverWeight", 1.0f, Side::Left, {}, {500}, 0, -6.25f, -6.2f, 0, 0, 1, "-6.2", "lose", 1, 0, 0, 1, 0},
};

class ConfirmTest : public scalestest::ScalesFixture, public ::testing::WithParamInterface<WeighingCase> {};

TEST_P(ConfirmTest, BooksTheWeighing) {
    const WeighingCase& c = GetParam();
    SaveStore::SetInt("WinStreak", 4);
    SaveStore::SetInt("Days", 6);
    LoadShop();
    Scales& scales = TheScales();
    int purchased = 0, ideal = 0, wrong = 0, gotGoods = 0;
    scales.Purchased += [&] { ++purchased; };
    scales.OnIdealConfirm += [&] { ++ideal; };
    scales.OnWrongConfirm += [&] { ++wrong; };
    scales.OnCustomerGotGoods += [&] { ++gotGoods; };

    engine::GameObject* goods = ServeOrder(c.mass);
    ASSERT_NE(goods, nullptr);
    Customer* customer = Day().CurrentCustomer();
    Pot& goodsPan = c.goodsPan == Side::Left ? LeftPot() : RightPot();
    Pot& otherPan = c.goodsPan == Side::Left ? RightPot() : LeftPot();
    std::vector<engine::GameObject*> withGoods{goods}, opposite;
    for (int g : c.withGoods) withGoods.push_back(Weight(g));
    for (int g : c.opposite) opposite.push_back(Weight(g));
    PutOnPan(withGoods, goodsPan);
    PutOnPan(opposite, otherPan);
    ASSERT_EQ(goodsPan.objects.size(), withGoods.size());
    ASSERT_EQ(otherPan.objects.size(), opposite.size());
    ASSERT_EQ(scales.DoneID, 3);  // nothing confirmed yet

    ClickConfirm();

    EXPECT_EQ(scales.DoneID, c.doneId);
    EXPECT_FLOAT_EQ(Day().DuringDayMoney, c.money);
    EXPECT_FLOAT_EQ(Day().Revenue, c.revenue);
    EXPECT_FLOAT_EQ(Day().Tips, c.tips);
    EXPECT_EQ(Day().WinStreak, c.streak);
    EXPECT_EQ(SaveStore::GetInt("WinStreak"), c.streak);
    EXPECT_EQ(Shown("Shop/Scales/ScalesCanvas/Streak/Text"), Scales::WinstreakText(c.streak));
    EXPECT_EQ(Day().Mistakes, c.mistakes);
    EXPECT_EQ(Shown("Canvas/Payment/Text"), c.payment);
    EXPECT_EQ(purchased, c.purchased);
    EXPECT_EQ(ideal, c.ideal);
    EXPECT_EQ(wrong, c.wrong);
    EXPECT_EQ(gotGoods, c.gotGoods);
    EXPECT_EQ(customer->StateId(), c.face);
    EXPECT_FALSE(goods->activeSelf());  // the goods leave with the customer, or are taken back
    EXPECT_FALSE(Day().HasClient);

    auto reports = Reported("weighing");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(std::get<std::string>(*Param(reports[0], "result")), c.result);
    EXPECT_EQ(std::get<int>(*Param(reports[0], "level")), 6);
    EXPECT_EQ(std::get<int>(*Param(reports[0], "weight_number")), 1);

    // The customer answers and leaves; the hidden goods drop off the pan.
    Settle(0.5);
    EXPECT_FALSE(goodsPan.Holds(goods));
    float left = 0;
    for (int g : c.withGoods) left += static_cast<float>(g) / 1000;
    EXPECT_NEAR(goodsPan.Weight, left, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Weighings, ConfirmTest, ::testing::ValuesIn(kCases), cwtest::CaseName{});

}  // namespace
