/*
 * Checks the day's record and the win streak factor, including that the figures outlive an engine
 * restart under fixed store keys.
 */
#include <gtest/gtest.h>

#include "game/day/DayData.h"
#include "game/progress/SaveStore.h"
#include "tests/support/SceneFixture.h"

class DayDataTest : public cwtest::SceneFixture {};

TEST_F(DayDataTest, StreakBonusSteps) {
    // Values on both sides of each step: the factor rises at streaks of 3, 11 and 31, and stays at
    // 1.3 beyond.
    struct { int streak; float factor; } cases[] = {{0, 1.0f}, {2, 1.0f}, {3, 1.1f}, {10, 1.1f}, {11, 1.2f}, {30, 1.2f}, {31, 1.3f}, {500, 1.3f}};
    for (auto& c : cases) EXPECT_FLOAT_EQ(DayData::WinStreakToKoef(c.streak), c.factor) << c.streak;
}

TEST_F(DayDataTest, RecordLivesInItsStoreKeys) {
    DayData::Tips(4.4f);
    DayData::Rent(-20);
    DayData::Revenue(35.5f);
    DayData::AmountClients(12);
    DayData::Mistakes(2);
    DayData::WinStreak(7);
    DayData::AfterDay(true);
    // Reading after a restart, partly through the raw keys, pins the key names as well as the
    // values; renaming a key would lose existing saves.
    RestartEngine();
    EXPECT_FLOAT_EQ(SaveStore::GetFloat("Tips"), 4.4f);
    EXPECT_FLOAT_EQ(SaveStore::GetFloat("Rent"), -20);
    EXPECT_FLOAT_EQ(DayData::Revenue(), 35.5f);
    EXPECT_EQ(SaveStore::GetInt("AmountClients"), 12);
    EXPECT_EQ(DayData::Mistakes(), 2);
    EXPECT_EQ(SaveStore::GetInt("WinStreak"), 7);
    EXPECT_EQ(SaveStore::GetInt("isAfterDay"), 1);
    DayData::AfterDay(false);
    EXPECT_EQ(SaveStore::GetInt("isAfterDay"), 0);
    SaveStore::SetInt("isAfterDay", 2);  // only 1 reads as after a day
    EXPECT_FALSE(DayData::AfterDay());
}
