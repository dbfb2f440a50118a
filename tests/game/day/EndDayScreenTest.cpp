/*
 * Checks the screen that closes a day: what it shows, what it stores and which events it raises.
 * The path starts in DayData, where a settled day leaves its figures and a raised AfterDay flag;
 * the first showing advances the stored day, reports it and clears the flag, and a later showing
 * finds the flag down and just redraws the same figures. Settling must therefore come before
 * showing, and listeners must be attached between the load and the first frame. Smaller scenes and
 * a parameterized suite cover a screen without its optional parts and the colour of the total.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/platform/Analytics.h"
#include "engine/ui/Text.h"
#include "game/day/DayData.h"
#include "game/day/EndDayScreen.h"
#include "game/progress/SaveStore.h"
#include "game/progress/SceneTransition.h"
#include "tests/support/CaseName.h"
#include "tests/support/SceneFixture.h"

namespace {

// Default figures for a settled day. Rent is stored as a negative number and is added, so the
// total is 35.5 + 4.4 - 20 = 19.9. Tests override single fields with designated initializers,
// which C++ requires in the order declared here.
struct Record {
    float revenue = 35.5f;
    float tips = 4.4f;
    float rent = -20;
    int clients = 7;
    int mistakes = 2;
    int streak = 5;
};

// The end-of-day screen of the game's content, shown after a settled day.
class EndDayScreenTest : public cwtest::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        auto game = std::make_unique<engine::RecordingAnalytics>();
        auto own = std::make_unique<engine::RecordingAnalytics>();
        // The raw pointers are taken before the move, since a moved-from unique_ptr is null. The
        // engine owns the recorders from then on; the fixture just reads them.
        gameAnalytics = game.get();
        engineAnalytics = own.get();
        engine->SetAnalytics(std::move(game), std::move(own));
    }

    // What the day loop leaves behind when it settles day `day`.
    static void SettleDay(int day, const Record& r = {}) {
        SaveStore::SetInt("Days", day);
        DayData::Revenue(r.revenue);
        DayData::Tips(r.tips);
        DayData::Rent(r.rent);
        DayData::AmountClients(r.clients);
        DayData::Mistakes(r.mistakes);
        DayData::WinStreak(r.streak);
        // This flag is what makes the next showing count the day. Leave it out and the screen
        // treats the visit as a return, raising Reloaded and keeping Days as it was.
        DayData::AfterDay(true);
    }

    // Loads the screen and runs its first frames (up to the first physics step), listening to its
    // events from the start.
    void Show() {
        LoadContentScene("EndDayScreen");
        EndDayScreen* screen = Screen();
        // A failed ASSERT leaves this helper but not the test that called it, so the lines after
        // Show would still run.
        ASSERT_NE(screen, nullptr);
        // Emptied on every showing, so a test that shows the screen twice sees just the second
        // showing's events.
        raised.clear();
        screen->DaysIncreased += [this] { raised.push_back("DaysIncreased"); };
        screen->Reloaded += [this] { raised.push_back("Reloaded"); };
        StepFrames(2);
    }

    // Looked up afresh on each call, because a pointer kept from before a scene load would belong
    // to the earlier scene.
    EndDayScreen* Screen() const { return Get<EndDayScreen>("EndDay"); }
    std::string Line(const std::string& row) const { return Get<engine::Text>("Canvas/Record/" + row + "/Value")->text(); }
    std::string MoneyShown() const { return Get<engine::Text>("Canvas/MoneyBox/Value")->text(); }

    engine::RecordingAnalytics* gameAnalytics = nullptr;
    engine::RecordingAnalytics* engineAnalytics = nullptr;
    std::vector<std::string> raised;
};

TEST_F(EndDayScreenTest, ShowsTheDayRecordAndItsTotal) {
    SettleDay(5);
    // 120.25 is exact in binary, so the rounding checked at the end meets a true tie.
    SaveStore::SetFloat("Money", 120.25f);
    Show();

    EXPECT_EQ(Line("Tips"), "4.4");
    // A streak of 5 earns 110%, but the bonus is display only here: the total below is the plain
    // sum of revenue, tips and rent.
    EXPECT_EQ(Line("Streak"), "110%");
    EXPECT_EQ(Line("Revenue"), "35.5");
    EXPECT_EQ(Line("Rent"), "-20");
    EXPECT_EQ(Line("Clients"), "7");
    EXPECT_EQ(Line("Mistakes"), "2");
    EXPECT_EQ(Line("Total"), "19.9");
    EXPECT_NEAR(Screen()->TotelDueFloat, 19.9f, 1e-5);
    EXPECT_EQ(MoneyShown(), "120.2");  // "0.0" rounds the tie to even
}

TEST_F(EndDayScreenTest, FirstShowingCountsTheDayOnceAndReportsIt) {
    SettleDay(5, {.revenue = 12.5f, .mistakes = 3});
    Show();

    EXPECT_EQ(SaveStore::GetInt("Days"), 6);
    EXPECT_FALSE(DayData::AfterDay());
    EXPECT_EQ(raised, std::vector<std::string>{"DaysIncreased"});
    EXPECT_TRUE(Get<engine::Animator>("Canvas/NextDay")->enabled());

    // The engine's own service gets the day's summary, named by the day before it advanced.
    ASSERT_EQ(engineAnalytics->events.size(), 1u);
    const auto& [name, params] = engineAnalytics->events[0];
    EXPECT_EQ(name, "Day5");
    ASSERT_EQ(params.size(), 2u);
    // Money in the report is the day's revenue, 12.5, not the player's purse. The value must be
    // held as a float and the mistakes as an int, or std::get throws.
    EXPECT_EQ(params[0].first, "Money");
    EXPECT_EQ(std::get<float>(params[0].second), 12.5f);
    EXPECT_EQ(params[1].first, "Mistakes");
    EXPECT_EQ(std::get<int>(params[1].second), 3);
    EXPECT_TRUE(gameAnalytics->events.empty());
}

TEST_F(EndDayScreenTest, BackFromTheShopShowsTheSameRecordWithoutCountingTheDayAgain) {
    SettleDay(5);
    Show();
    ASSERT_EQ(SaveStore::GetInt("Days"), 6);

    ClickOn("Canvas/Shop");
    EXPECT_EQ(engine->scene().name(), "UpgradesScreen");
    EXPECT_EQ(SceneTransition::_PreviousSceneName, "EndDayScreen");

    // AfterDay was cleared by the first showing, so this one leaves Days at 6, sends no second
    // report and keeps the NextDay animator off. The figures still stand in DayData, which is why
    // the record reads the same.
    Show();  // the shop's way back
    EXPECT_EQ(SaveStore::GetInt("Days"), 6);
    EXPECT_EQ(raised, std::vector<std::string>{"Reloaded"});
    EXPECT_FALSE(Get<engine::Animator>("Canvas/NextDay")->enabled());
    EXPECT_EQ(Line("Total"), "19.9");
    EXPECT_EQ(Line("Clients"), "7");
    EXPECT_EQ(engineAnalytics->events.size(), 1u);
}

TEST_F(EndDayScreenTest, StreakBonusReadsAsAWholePercentage) {
    SettleDay(5);
    Show();
    // The streak at the end of the day and the bonus the record shows for it.
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "100%"}, {2, "100%"}, {3, "110%"}, {10, "110%"}, {11, "120%"}, {30, "120%"}, {31, "130%"}, {400, "130%"}};
    for (const auto& [streak, shown] : cases) {
        DayData::WinStreak(streak);
        // Redraws the record directly, so one loaded screen serves all the rows.
        Screen()->SetEndDayScreen();
        EXPECT_EQ(Line("Streak"), shown) << "streak " << streak;
    }
}

TEST_F(EndDayScreenTest, StreakOfThirtyOneShowsThirtyPercentMore) {
    SettleDay(9, {.streak = 31});
    Show();
    EXPECT_EQ(Line("Streak"), "130%");
}

TEST_F(EndDayScreenTest, MoneyFollowsTheStoreAtEachPhysicsStep) {
    SettleDay(5);
    SaveStore::SetFloat("Money", 50);
    Show();
    EXPECT_EQ(MoneyShown(), "50.0");
    SaveStore::SetFloat("Money", 69.9f);  // a doubled total paid out while the screen shows
    // The text is refreshed on the physics step and not when the store changes, so frames have to
    // pass before the new amount can be read.
    StepFrames(2);
    EXPECT_EQ(MoneyShown(), "69.9");
}

TEST_F(EndDayScreenTest, NextDayButtonOpensTheDay) {
    SettleDay(5);
    Show();
    ClickOn("Canvas/NextDay");
    EXPECT_EQ(engine->scene().name(), "Day");
}

TEST_F(EndDayScreenTest, KitchenButtonWaitsForTheStory) {
    SettleDay(5);
    Show();
    EXPECT_FALSE(Find("Canvas/Kitchen")->activeSelf());
    // Called directly because the button is inactive and cannot be clicked. Opening the kitchen
    // still notes this screen as the one to return to.
    Screen()->OpenKitchen();
    EXPECT_EQ(SceneTransition::_PreviousSceneName, "EndDayScreen");
}

TEST_F(EndDayScreenTest, LabelsFollowTheStoredLanguage) {
    SettleDay(5);
    SaveStore::SetInt("Language", 1);
    Show();
    EXPECT_EQ(Get<engine::Text>("Canvas/Record/Total/Label")->text(), "Итого за день");
    // The screen is shown again after the switch, so the labels are read from a fresh load in the
    // new language.
    SaveStore::SetInt("Language", 0);
    Show();
    EXPECT_EQ(Get<engine::Text>("Canvas/Record/Total/Label")->text(), "Day's total");
}

// Records the calls bound to the screen's scene-data event.
class EndDayScreenTestProbe : public engine::Component {
public:
    // Not owned: it points to a vector local to the test. While it is null, calls are dropped.
    std::vector<std::string>* log = nullptr;
    void Record(const std::string& what) {
        if (log) log->push_back(what);
    }
    static void Bind(engine::ClassBinder<EndDayScreenTestProbe>& b) { b.method("Record", &EndDayScreenTestProbe::Record); }
};
ENGINE_REGISTER_COMPONENT(EndDayScreenTestProbe);

// A bare screen: no texts, no animator, no journal; only a listener bound in the scene data.
class EndDayScreenBareTest : public cwtest::SceneFixture {};

TEST_F(EndDayScreenBareTest, CountsTheDayWithoutItsOptionalPartsAndRaisesCodeListenersFirst) {
    SaveStore::SetInt("Days", 3);
    // Tips and rent are not set, and the total of 10 at the end shows that they count as zero.
    DayData::Revenue(10);
    DayData::AfterDay(true);
    LoadScene(R"({"objects": [
        {"name": "Probe", "components": [{"type": "EndDayScreenTestProbe"}]},
        {"name": "Screen", "components": [{"type": "EndDayScreen",
          "_daysIncreased": [{"target": "Probe#EndDayScreenTestProbe", "method": "Record", "arg": "bound"}]}]}]})");
    std::vector<std::string> log;
    Get<EndDayScreenTestProbe>("Probe")->log = &log;
    // Loading alone has not raised the event yet, so a listener added here still hears it. It runs
    // ahead of the one bound in the scene data, giving "DaysIncreased" and then "bound".
    Get<EndDayScreen>("Screen")->DaysIncreased += [&] { log.push_back("DaysIncreased"); };
    StepFrames(3);
    EXPECT_EQ(SaveStore::GetInt("Days"), 4);
    EXPECT_FALSE(DayData::AfterDay());
    EXPECT_EQ(log, (std::vector<std::string>{"DaysIncreased", "bound"}));
    EXPECT_FLOAT_EQ(Get<EndDayScreen>("Screen")->TotelDueFloat, 10);
}

}  // namespace

namespace {

struct TotalColourCase {
    const char* name;
    float revenue, tips;
    const char* shown;
    bool loss;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TotalColourCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const TotalColourCase& c, std::ostream* os) { *os << c.name; }

// Adds a parameter to the existing fixture, so SettleDay and Show work here unchanged.
class TotalColourTest : public EndDayScreenTest, public ::testing::WithParamInterface<TotalColourCase> {};

// The day's total is drawn in the loss colour exactly when it reads negative.
TEST_P(TotalColourTest, TotalColourFollowsItsSign) {
    const TotalColourCase& c = GetParam();
    SettleDay(5, {.revenue = c.revenue, .tips = c.tips, .rent = -20});
    Show();
    EXPECT_EQ(Line("Total"), c.shown);
    const EndDayScreen& screen = *Screen();
    const engine::Color shown = Get<engine::Text>("Canvas/Record/Total/Value")->color;
    const engine::Color want = c.loss ? screen.LossColor : screen.GainColor;
    EXPECT_FLOAT_EQ(shown.r, want.r);
    EXPECT_FLOAT_EQ(shown.g, want.g);
    EXPECT_FLOAT_EQ(shown.b, want.b);
    // Comparing with the screen's own colours would pass even if the two were swapped or equal;
    // this line pins down which is which.
    EXPECT_GT(c.loss ? want.r : want.g, c.loss ? want.g : want.r);  // red for a loss, green for a gain
}

// With rent at -20 the sums are 0 + 0 - 20 = -20, 35.5 + 4.4 - 20 = 19.9 and 20 + 0 - 20 = 0. The
// last one fixes the boundary: a total of exactly zero takes the gain colour.
INSTANTIATE_TEST_SUITE_P(Totals, TotalColourTest,
                         ::testing::Values(TotalColourCase{"Loss", 0, 0, "-20.0", true},
                                           TotalColourCase{"Gain", 35.5f, 4.4f, "19.9", false},
                                           TotalColourCase{"Even", 20, 0, "0.0", false}),
                         cwtest::CaseName{});

}  // namespace
