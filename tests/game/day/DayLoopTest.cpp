#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/day/Customer.h"
#include "game/day/CustomersHub.h"
#include "game/day/DayData.h"
#include "game/day/DayLogic.h"
#include "game/progress/SaveStore.h"
#include "game/scales/Pot.h"
#include "game/scales/Scales.h"
#include "tests/game/day/DayFixture.h"

using daytest::DaySetup;

class DayLoopTest : public daytest::DayFixture {};

TEST_F(DayLoopTest, ClockRunsFromEightToTwentyOnceTheDayStarts) {
    SaveStore::SetInt("Days", 1);
    LoadDay();
    EXPECT_EQ(Shown("Canvas/Time"), "8:00");
    StepSeconds(5);  // the day waits for its opening event
    EXPECT_EQ(Shown("Canvas/Time"), "8:00");
    EXPECT_FLOAT_EQ(Day().Daytimeleft, 120);

    ClickStart();
    EXPECT_TRUE(Day().DayStarted);
    EXPECT_FALSE(Find("Canvas/Start")->activeSelf());
    StepSeconds(60);
    EXPECT_EQ(Shown("Canvas/Time"), "14:00");
    StepSeconds(60);
    EXPECT_EQ(Shown("Canvas/Time"), "20:00");
    StepSeconds(10);
    EXPECT_EQ(Shown("Canvas/Time"), "20:00");
}
