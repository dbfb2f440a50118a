/*
 * Walks one balanced sale through the shop, 0.5 kg of goods on the left pan against 500 g on the
 * right, and prints the state after each step.
 */
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody2D.h"
#include "game/day/DayLogic.h"
#include "game/progress/SaveStore.h"
#include "game/scales/Pot.h"
#include "game/scales/Scales.h"
#include "tests/game/scales/ScalesFixture.h"

class ScalesContentTest : public scalestest::ScalesFixture {};

TEST_F(ScalesContentTest, Loads) {
    LoadShop();
    ASSERT_NE(Day().CurrentScales(), nullptr);
    auto* goods = ServeOrder(0.5f);
    ASSERT_NE(goods, nullptr);
    // The figures are printed for reading, not compared; the assertions here cover the scales and
    // the served goods.
    printf("goods at %f %f\n", goods->transform().position().x, goods->transform().position().y);
    PutOnPan({goods}, LeftPot());
    printf("left %f n=%zu\n", LeftPot().Weight, LeftPot().objects.size());
    PutOnPan({Weight(500)}, RightPot());
    printf("right %f n=%zu\n", RightPot().Weight, RightPot().objects.size());
    ClickConfirm();
    printf("money %f tips %f streak %d\n", Day().DuringDayMoney, Day().Tips, Day().WinStreak);
}
