/*
 * Checks how a finished day turns into money, saved totals and a statistics event. Tests set the
 * day's running values on Day(), call SaveDayData or a smaller money method, and read the outcome
 * from DayData, SaveStore and the canvas. Money lives in two places, the stored Money key and
 * DuringDayMoney; SaveMoney moves the second into the first, and the label shows their sum. Other
 * tests cover the tips jar and the payment text.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/platform/Analytics.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/day/DayData.h"
#include "game/day/DayLogic.h"
#include "game/progress/SaveStore.h"
#include "game/scales/Scales.h"
#include "tests/game/day/DayFixture.h"

class SettlementTest : public daytest::DayFixture {
protected:
    // The engine owns the recorder from here on. The returned pointer is just for reading what was
    // recorded and must not be used after the next SetAnalytics call.
    engine::RecordingAnalytics* UseRecordingAnalytics() {
        auto a = std::make_unique<engine::RecordingAnalytics>();
        auto* raw = a.get();
        engine->SetAnalytics(std::move(a), nullptr);
        return raw;
    }
};

TEST_F(SettlementTest, TipsGetTheStreakBonus) {
    // The factor rises in tiers: a streak of 2 earns nothing extra, 3 and 10 both earn 1.1, and 11
    // already earns 1.2, so tips of 10 are then reported as 12.
    struct { int streak; float factor; } cases[] = {{2, 1.0f}, {3, 1.1f}, {10, 1.1f}, {11, 1.2f}, {31, 1.3f}};
    for (auto& c : cases) {
        LoadDay();
        Day().Tips = 10;
        Day().WinStreak = c.streak;
        Day().SaveDayData();
        EXPECT_FLOAT_EQ(DayData::Tips(), 10 * c.factor) << c.streak;
        EXPECT_EQ(DayData::WinStreak(), c.streak);
        EXPECT_EQ(SaveStore::GetInt("WinStreak"), c.streak);
    }
}

TEST_F(SettlementTest, RentIsPaidEvenOnAnEmptyDay) {
    SaveStore::SetFloat("Money", 50);
    SaveStore::SetInt("TotalClients", 7);
    SaveStore::SetInt("TotalMistakes", 1);
    LoadDay();
    Day().AmountClients = 4;
    Day().Mistakes = 2;
    Day().SaveDayData();
    // 50 stored less the loaded day's rent of 20, with no tips or day money coming in. The rent is
    // reported as a negative amount.
    EXPECT_FLOAT_EQ(SaveStore::GetFloat("Money"), 30);
    EXPECT_FLOAT_EQ(DayData::Rent(), -20);
    EXPECT_FLOAT_EQ(DayData::Revenue(), 0);
    EXPECT_EQ(DayData::AmountClients(), 4);
    EXPECT_EQ(DayData::Mistakes(), 2);
    // The totals are added to, not replaced: 7 + 4 clients and 1 + 2 mistakes.
    EXPECT_EQ(SaveStore::GetInt("TotalClients"), 11);
    EXPECT_EQ(SaveStore::GetInt("TotalMistakes"), 3);
    EXPECT_FLOAT_EQ(Day().DuringDayMoney, 0);
}

TEST_F(SettlementTest, SettlementAddsTheDaysMoneyTipsAndRent) {
    SaveStore::SetFloat("Money", 12.5f);
    LoadDay();
    // The settlement takes the rent from the scales, so this replaces the 20 that the loaded day
    // starts with.
    Get<Scales>("Shop/Scales")->Rent = 30;
    Day().DuringDayMoney = 40.3f;
    // Revenue is reported but takes no part in the money sum, which uses DuringDayMoney.
    Day().Revenue = 35.5f;
    Day().Tips = 4;
    // A streak of 5 gives the factor 1.1, so tips of 4 settle as 4.4.
    Day().WinStreak = 5;
    Day().SaveDayData();
    EXPECT_FLOAT_EQ(DayData::Tips(), 4.4f);
    EXPECT_FLOAT_EQ(DayData::Rent(), -30);
    EXPECT_FLOAT_EQ(DayData::Revenue(), 35.5f);
    EXPECT_FLOAT_EQ(SaveStore::GetFloat("Money"), 27.2f);  // 12.5 + 40.3 + 4.4 - 30
}

TEST_F(SettlementTest, MoneyRoundsToOneDecimalTiesToEven) {
    LoadDay();
    // Exact ties go to the even tenth; -0.35f lies just above -0.35, so 1 + it rounds up.
    struct { float stored, today, expected; } saves[] = {{10.25f, 0, 10.2f}, {10.75f, 0, 10.8f}, {0, 0.25f, 0.2f}, {1, -0.35f, 0.7f}};
    for (auto& c : saves) {
        SaveStore::SetFloat("Money", c.stored);
        Day().DuringDayMoney = c.today;
        Day().SaveMoney();
        EXPECT_FLOAT_EQ(SaveStore::GetFloat("Money"), c.expected) << c.stored << " + " << c.today;
        // The day's money is cleared once stored, or the next save would add it again.
        EXPECT_EQ(Day().DuringDayMoney, 0);
    }
    SaveStore::SetFloat("Money", 3);
    Day().AddMoney(0.25f);  // 0.2
    Day().AddMoney(0.75f);  // 0.8
    EXPECT_FLOAT_EQ(Day().DuringDayMoney, 1.0f);
    EXPECT_EQ(Shown("Canvas/Money"), "4.0");
    Day().AddPPMoney(1.25f);  // a gift goes to the stored money unrounded
    EXPECT_FLOAT_EQ(SaveStore::GetFloat("Money"), 4.25f);
    EXPECT_FLOAT_EQ(Day().DuringDayMoney, 1.0f);
    // 4.25 + 1.0 is 5.25, an exact tie, and the label too shows the even tenth.
    EXPECT_EQ(Shown("Canvas/Money"), "5.2");
}

// The label shows the stored money and the day's at every physics step: a change of either, and
// a label written over by something else, are shown again at the next step.
TEST_F(SettlementTest, MoneyLabelFollowsTheMoneyAtTheNextStep) {
    LoadDay();
    SaveStore::SetFloat("Money", 3);
    Day().DuringDayMoney = 0;
    StepFrames(2, 0.02);
    EXPECT_EQ(Shown("Canvas/Money"), "3.0");
    // The rows run one after another on the same day, and a null leaves the label alone. The third
    // row repeats the second one's money but writes 0 over the label, so a label refreshed just
    // when the money changes would fail. The last two take the day's money away and bring it back.
    struct { float stored, today; const char* written; const char* shown; } steps[] = {
        {3, 1.5f, nullptr, "4.5"}, {10, 1.5f, nullptr, "11.5"}, {10, 1.5f, "0", "11.5"}, {10, 0, nullptr, "10.0"}, {10, 1.5f, nullptr, "11.5"}};
    for (auto& c : steps) {
        SaveStore::SetFloat("Money", c.stored);
        Day().DuringDayMoney = c.today;
        if (c.written) Get<engine::Text>("Canvas/Money")->text(c.written);
        StepFrames(1, 0.02);
        EXPECT_EQ(Shown("Canvas/Money"), c.shown) << c.stored << " + " << c.today;
    }
}

TEST_F(SettlementTest, TipsJarFillsByStep) {
    LoadDay();
    // The picture number is tips divided by step, rounded down and capped at 5: 7.3 / 2 gives 3,
    // 1.9 / 2 gives 0, and 100 / 2 stops at 5.
    struct { float tips; int step; const char* sprite; } cases[] = {
        {7.3f, 2, "day/jar_3"}, {100, 2, "day/jar_5"}, {1.9f, 2, "day/jar_0"}, {9, 3, "day/jar_3"}, {0, 2, "day/jar_0"}};
    auto* jar = Get<engine::Animator>("Canvas/Jar");
    for (auto& c : cases) {
        Day().Tips = c.tips;
        Day().step = c.step;
        // Cleared so that a Play from an earlier row cannot pass for the one expected now. The
        // trigger is due even with no tips.
        jar->ClearHistory();
        Day().UpdateTips();
        EXPECT_EQ(Get<engine::Image>("Canvas/Jar")->sprite->id, c.sprite) << c.tips;
        EXPECT_TRUE(jar->GetTrigger("Play"));
    }
}

TEST_F(SettlementTest, PaymentTextTakesTheColourOfTheResult) {
    LoadDay();
    Day().PurchaseTextAnimation("+12.5", true);
    EXPECT_EQ(Shown("Canvas/Payment/Text"), "+12.5");
    EXPECT_EQ(Shown("Canvas/Payment/Shadow"), "+12.5");
    EXPECT_FLOAT_EQ(Get<engine::Text>("Canvas/Payment/Text")->color.g, Day().GoodKachin.g);
    EXPECT_FLOAT_EQ(Get<engine::Text>("Canvas/Payment/Shadow")->color.g, 0);  // the shadow keeps its own colour
    EXPECT_EQ(Get<engine::Animator>("Canvas/Payment")->currentState(), "Kachin");
    Day().PurchaseTextAnimation("-3.0", false);
    EXPECT_FLOAT_EQ(Get<engine::Text>("Canvas/Payment/Text")->color.r, Day().BadKachin.r);
    Day().PlayMoneyAnimation();  // no money counter in this scene: nothing to set
}

TEST_F(SettlementTest, LevelFinishIsReportedAndSent) {
    SaveStore::SetInt("Days", 6);
    SaveStore::SetInt("Rated", 1);
    SaveStore::SetInt("AmountOfTries", 2);
    LoadDay();
    // Installed after LoadDay, so the count of one event covers the settlement alone and not the
    // loading.
    auto* analytics = UseRecordingAnalytics();
    Day().SaveDayData();
    ASSERT_EQ(analytics->events.size(), 1u);
    // These are references into the recorder, so the checks on them must come before the
    // SetAnalytics call below.
    const auto& [name, params] = analytics->events[0];
    EXPECT_EQ(name, "level_finish");
    const engine::AnalyticsParams expected = {
        {"level", 6}, {"level_name", std::string("День 6")}, {"level_count", 8}, {"level_diff", std::string("normal")},
        {"level_loop", 1}, {"level_random", 0}, {"result", std::string("win")}, {"time", 120}, {"progress", 100}};
    EXPECT_EQ(params, expected);
    EXPECT_EQ(analytics->flushes, 1);

    engine->SetAnalytics(nullptr, nullptr);  // no service: the day still settles
    // 20 stored less the rent of 20 leaves 0, which shows that the settlement ran to the end
    // without a service.
    SaveStore::SetFloat("Money", 20);
    Day().SaveDayData();
    EXPECT_FLOAT_EQ(SaveStore::GetFloat("Money"), 0);
}
