/*
 * Plays short shop days in a small test scene and checks the clock, the order in which customers
 * come, when a bandit takes a turn, what a confirm books and how the time scale changes. The usual
 * path is to write saved progress, load the day, press start, wait for someone at the counter, put
 * goods and a counterweight on the pans, and confirm. The saved values have to be in place before
 * LoadDay, because the first turn and the rating prompt depend on them. Time scale and window size
 * are global, so tests that change them inside a loop put them back.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Analytics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/day/Customer.h"
#include "game/day/CustomersHub.h"
#include "game/day/DayData.h"
#include "game/day/DayLogic.h"
#include "game/day/MainSystem.h"
#include "game/progress/Format.h"
#include "game/progress/SaveStore.h"
#include "game/scales/Pot.h"
#include "game/scales/Scales.h"
#include "game/story/firstdays/BanditsController.h"
#include "tests/game/day/DayFixture.h"
#include "tests/support/CaseName.h"

using daytest::DaySetup;

class DayLoopTest : public daytest::DayFixture {};

// The default day of 120 seconds covers the twelve hours from 8:00 to 20:00, so one second is six
// minutes on the clock and 60 seconds lead to 14:00.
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
    // Ten seconds past the end must not push the clock beyond 20:00.
    StepSeconds(10);
    EXPECT_EQ(Shown("Canvas/Time"), "20:00");
}

TEST_F(DayLoopTest, DayEndsAtTheFirstDepartureAfterTheTimeIsUp) {
    SaveStore::SetInt("Days", 1);
    SaveStore::SetFloat("Money", 100);
    LoadDay({.dayLength = 4});
    ClickStart();
    ASSERT_TRUE(WaitForArrival(1));
    // The time runs out while the customer waits: nothing ends yet.
    ASSERT_TRUE(StepUntil([&] { return Day().Daytimeleft <= 0; }, 5));
    StepSeconds(3);
    EXPECT_TRUE(Day().HasClient);
    EXPECT_NE(Get<engine::Animator>("Canvas/Black")->currentState(), "In");
    EXPECT_FALSE(DayData::AfterDay());

    // Still served: an ideal weighing is paid.
    const float mass = Day().ThatRandom->GetComponent<engine::Rigidbody2D>()->mass();
    // CurrentItemID indexes the Available lists, not the full catalogue. The price is per unit of
    // mass, so an exact weighing pays mass * price.
    const float price = Day().AvailablePrices[Day().CurrentItemID()];
    PutGoodsOnPan(mass);
    ClickConfirm();
    EXPECT_EQ(TheScales().DoneID, 0);
    // The counter is free once the confirm is handled, although the customer is still answering
    // and walking out.
    EXPECT_FALSE(Day().HasClient);
    EXPECT_FLOAT_EQ(Day().DuringDayMoney, mass * price);

    // The customer answers and walks out; then the screen goes black and the day is settled.
    ASSERT_TRUE(StepUntil([&] { return Get<engine::Animator>("Canvas/Black")->currentState() == "In"; }, 6));
    // AtCounter still gives the last customer after he is hidden, which is what lets his departure
    // be checked here.
    EXPECT_FALSE(AtCounter()->gameObject().activeSelf());
    EXPECT_FALSE(Get<engine::Button>("Canvas/Confirm")->interactable());
    EXPECT_FALSE(DayData::AfterDay());
    EXPECT_EQ(Day().AmountClients, 1);  // nobody else came
    StepSeconds(2.1);  // then the end-of-day screen replaces the scene and counts the flagged day
    EXPECT_EQ(engine->scene().name(), "EndDayScreen");
    // The flag is down again because the end screen has used it up. Days going from 1 to 2 shows
    // that the day was counted.
    EXPECT_FALSE(DayData::AfterDay());
    EXPECT_EQ(SaveStore::GetInt("Days"), 2);
    EXPECT_EQ(DayData::AmountClients(), 1);
    EXPECT_FLOAT_EQ(DayData::Rent(), -20);
    EXPECT_EQ(SaveStore::GetInt("TotalClients"), 1);
    // Rent is kept as a negative number, so it is added like the other amounts. With takings of 10
    // and a tip of 1, for example, 100 + (10 + 1 - 20) gives 91.
    const double expected = Format::RoundMoney(100.0 + (mass * price + DayData::Tips() - 20.0f));
    EXPECT_NEAR(SaveStore::GetFloat("Money"), expected, 1e-4);
}

TEST_F(DayLoopTest, StartingTheDayTwiceStartsOneCustomerFlow) {
    LoadDay({.customers = 4});
    ClickStart();
    // These calls go past the start button, which is hidden after the first click, so StartDay
    // itself has to ignore the repeats.
    Day().StartDay();
    Day().StartDay();
    ASSERT_TRUE(WaitForArrival(1));
    // Three seconds is well beyond the 0.9 spawn delay, so a second customer flow would have
    // brought somebody by now.
    StepSeconds(3);
    EXPECT_EQ(Day().AmountClients, 1);
    int shown = 0;
    for (int i = 0; i < 4; ++i) shown += CustomerAt(i)->gameObject().activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, 1);
}

TEST_F(DayLoopTest, ListIsServedFromItsSecondPlaceThenShuffledAgain) {
    const int n = 6;
    LoadDay({.customers = n});
    auto* hub = Get<CustomersHub>("Day");
    // A copy is needed, because the hub's own list is shuffled again before the last customer is
    // served.
    const std::vector<Customer*> firstOrder = hub->Customers();
    EXPECT_EQ(SaveStore::GetInt("NumberCustomer"), n);
    ClickStart();
    std::vector<Customer*> served;
    for (int k = 0; k < n; ++k) {
        // The arrival count runs through the whole day, so customer k is awaited as arrival k + 1.
        // The wait also has to cover the previous customer's answer and walk out.
        ASSERT_TRUE(WaitForArrival(k + 1, 15)) << k;
        served.push_back(AtCounter());
        PutGoodsOnPan(Day().ThatRandom->GetComponent<engine::Rigidbody2D>()->mass());
        ClickConfirm();
    }
    // With six customers, served[0] is firstOrder[1] and served[4] is firstOrder[5]. The sixth one
    // comes from the new order and is checked below.
    for (int k = 0; k < n - 1; ++k) EXPECT_EQ(served[k], firstOrder[k + 1]) << k;
    // After the last place the list is shuffled again and served from its first place.
    EXPECT_EQ(Day().CurrentCustomerID, 0);
    EXPECT_EQ(served[n - 1], hub->Customers()[0]);
    EXPECT_NE(hub->Customers(), firstOrder);
}

// One first turn: the day, the clients served on earlier days, the bandits in the scene and how
// many of them, in the order of the names array, are already beaten. Bandits minus beaten gives
// the number left, which sets how often one comes.
struct BanditCase {
    const char* name;
    int days, totalClients, bandits, beaten;
    bool expectBandit;
};

class BanditTurnTest : public daytest::DayFixture, public ::testing::WithParamInterface<BanditCase> {};

TEST_P(BanditTurnTest, FirstTurnFollowsTheClientCount) {
    const BanditCase c = GetParam();
    SaveStore::SetInt("Days", c.days);
    // Without this the rating prompt would stop time from day three on, and nobody would ever come
    // to the counter.
    SaveStore::SetInt("Rated", 1);
    SaveStore::SetInt("TotalClients", c.totalClients);
    // The names serve both as save keys, where 1 means beaten, and as object names under
    // Customers.
    static const char* names[] = {"Peper", "Wolf", "Bush"};
    for (int i = 0; i < c.beaten; ++i) SaveStore::SetInt(names[i], 1);
    LoadDay({.bandits = c.bandits});
    ClickStart();
    // Waits for the key to exist, not for a value, since 0 is a valid outcome too: it means that
    // the turn was decided for an ordinary customer.
    ASSERT_TRUE(StepUntil([&] { return SaveStore::HasKey("IsBandit"); }, 5));
    EXPECT_EQ(SaveStore::GetInt("IsBandit"), c.expectBandit ? 1 : 0);
    bool banditShown = false;
    for (int i = 0; i < c.bandits; ++i) banditShown |= Find(std::string("Customers/") + names[i])->activeSelf();
    EXPECT_EQ(banditShown, c.expectBandit);
}

// One bandit left comes at multiples of 10, two at multiples of 9 and three at multiples of 8. So
// 18 is a turn for two, while 20 leaves a remainder of 2 and 11 leaves 1 for a single bandit.
INSTANTIATE_TEST_SUITE_P(Days, BanditTurnTest,
                         ::testing::Values(BanditCase{"NoneBeforeDayThree", 2, 10, 1, 0, false},
                                           BanditCase{"OneLeftComesAsTheTenthClient", 3, 10, 1, 0, true},
                                           BanditCase{"OneLeftSkipsTheEleventhClient", 3, 11, 1, 0, false},
                                           BanditCase{"TwoLeftComeAsEveryNinthClient", 4, 18, 2, 0, true},
                                           BanditCase{"TwoLeftSkipTheTwentiethClient", 4, 20, 2, 0, false},
                                           BanditCase{"ThreeLeftComeAsEveryEighthClient", 6, 16, 3, 0, true},
                                           BanditCase{"NoneWhenAllAreBeaten", 6, 16, 3, 3, false},
                                           BanditCase{"NoneWithoutAController", 3, 10, 0, 0, false}),
                         cwtest::CaseName{});

TEST_F(DayLoopTest, BanditComesWhenTodaysClientsReachTheTurn) {
    SaveStore::SetInt("Days", 3);
    SaveStore::SetInt("Rated", 1);
    SaveStore::SetInt("TotalClients", 9);  // one bandit: every 10th client
    LoadDay({.bandits = 1});
    ClickStart();
    ASSERT_TRUE(WaitForArrival(1));
    // Nine earlier clients are not yet a turn. Today's first arrival makes ten, so the next one is
    // the bandit.
    EXPECT_EQ(SaveStore::GetInt("IsBandit"), 0);
    PutGoodsOnPan(Day().ThatRandom->GetComponent<engine::Rigidbody2D>()->mass());
    ClickConfirm();
    ASSERT_TRUE(StepUntil([&] { return Find("Customers/Peper")->activeSelf(); }, 6));
    EXPECT_EQ(SaveStore::GetInt("IsBandit"), 1);
}

class BanditConfirmTest : public daytest::DayFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(BanditConfirmTest, BanditTakesTheGoodsOnAPanOrLeavesEmptyHanded) {
    const bool onPan = GetParam();
    SaveStore::SetInt("Days", 3);
    SaveStore::SetInt("Rated", 1);
    SaveStore::SetInt("TotalClients", 10);
    LoadDay({.bandits = 1});
    ClickStart();
    // A bandit at the counter is no served customer: his own arrival says he is there.
    ASSERT_TRUE(StepUntil([&] { return Day().BanditCustomer; }, 10));
    EXPECT_EQ(Day().AmountClients, 0);
    Customer* bandit = Get<Customer>("Customers/Peper");
    ASSERT_TRUE(bandit->gameObject().activeSelf());
    std::vector<std::string> said;
    // The bubble's text changes over time, so its changes are collected and the last one is taken
    // as the final answer.
    Get<engine::Text>("Canvas/BubblePeper/Text")->textChanged += [&](const std::string& t) { said.push_back(t); };
    const float mass = Day().ThatRandom->GetComponent<engine::Rigidbody2D>()->mass();
    const float price = Day().AvailablePrices[Day().CurrentItemID()];
    // No counterweight is needed: for a bandit it matters whether the goods lie on a pan, not
    // whether the scales balance.
    if (onPan) PutGoodsOnPan(0);
    StepFrames(2);
    EXPECT_TRUE(Get<engine::Button>("Canvas/Confirm")->interactable());  // a bandit may always be confirmed
    // The engine takes ownership of the recorder, so a plain pointer is kept for reading it.
    // Installing it just before the click keeps earlier reports out of the count.
    auto recording = std::make_unique<engine::RecordingAnalytics>();
    auto* reports = recording.get();
    engine->SetAnalytics(std::move(recording), nullptr);
    ClickConfirm();
    EXPECT_FALSE(Day().BanditCustomer);
    // The weighing is reported: lost when he took the goods from a pan, won otherwise.
    ASSERT_EQ(reports->events.size(), 1u);
    EXPECT_EQ(reports->events[0].first, "weighing");
    // The outcome is the last field of the event and has to hold a string, otherwise std::get
    // throws.
    EXPECT_EQ(std::get<std::string>(reports->events[0].second.back().second), onPan ? "lose" : "win");
    const float loss = onPan ? mass * price : 0;
    EXPECT_FLOAT_EQ(Day().DuringDayMoney, -loss);
    // The minus sign is shown even when the loss is zero.
    EXPECT_EQ(Shown("Canvas/Payment/Text"), "-" + Format::F1(loss));
    ASSERT_FALSE(said.empty());
    EXPECT_EQ(said.back(), onPan ? "Peper thanks" : "Peper short");
    EXPECT_FALSE(Day().ThatRandom->activeSelf());
    // He walks out and an ordinary customer comes next.
    ASSERT_TRUE(StepUntil([&] { return !bandit->gameObject().activeSelf(); }, 6));
    ASSERT_TRUE(WaitForArrival(1, 6));
    EXPECT_NE(AtCounter(), bandit);
}

INSTANTIATE_TEST_SUITE_P(Goods, BanditConfirmTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "GoodsOnAPan" : "GoodsOffThePans"; });

TEST_F(DayLoopTest, RatingPromptPausesFromDayThreeUntilRated) {
    struct { int days, rated; bool prompt; } cases[] = {{2, 0, false}, {3, 0, true}, {7, 0, true}, {3, 1, false}};
    for (auto& c : cases) {
        SaveStore::SetInt("Days", c.days);
        SaveStore::SetInt("Rated", c.rated);
        LoadDay();
        StepFrames(5);
        EXPECT_EQ(Find("Canvas/Rate")->activeSelf(), c.prompt) << c.days << " " << c.rated;
        EXPECT_EQ(engine::Time::timeScale(), c.prompt ? 0.0f : 1.0f) << c.days;
        // Called in the cases without a prompt too, where it must leave the scale at 1. After a
        // prompt it ends the pause before the next case loads.
        Get<MainSystem>("Day")->ContinueTime();
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    }
    Get<MainSystem>("Day")->NeverBtn();
    EXPECT_EQ(SaveStore::GetInt("Rated"), 1);
}

// Narrow screens are framed by the camera's fitAspect (the whole counter stays in view, see
// DaySceneTest), so the day moves neither the camera nor the customers.
TEST_F(DayLoopTest, NarrowScreensKeepTheCameraAndTheCustomersInPlace) {
    const struct { int w, h; } cases[] = {{1024, 768}, {900, 800}, {1280, 720}, {2400, 1080}};
    const int oldW = engine::Screen::width(), oldH = engine::Screen::height();
    for (auto& c : cases) {
        // The size is set before loading, so any shift made while the day starts up would show in
        // the positions below.
        engine::Screen::SetSize(c.w, c.h);
        LoadDay();
        const engine::Vec3 cam = Find("Main Camera")->transform().position();
        const engine::Vec3 customers = Find("Customers")->transform().position();
        EXPECT_FLOAT_EQ(cam.x, 0.0f) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(cam.z, -10);
        EXPECT_FLOAT_EQ(customers.x, 0.0f) << c.w << "x" << c.h;
    }
    engine::Screen::SetSize(oldW, oldH);
}

TEST_F(DayLoopTest, SpaceRunsTheDayTwentyFiveTimesFaster) {
    LoadDay();
    ClickStart();
    input->KeyDown(engine::Key::Space);
    StepFrames(1);
    EXPECT_EQ(engine::Time::timeScale(), 25.0f);
    const float left = Day().Daytimeleft;
    StepFrames(30);  // half a second of real time: the engine runs its 16 fixed steps a frame at most
    // 30 frames * 16 steps * 0.02 s is 9.6 seconds of day time. Half a second at 25 times would be
    // 12.5, but a frame asks for about 20 steps and gets 16.
    EXPECT_NEAR(left - Day().Daytimeleft, 30 * 16 * 0.02f, 0.05f);
    input->KeyUp(engine::Key::Space);
    StepFrames(1);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    // Held Space also runs through a pause, and letting go resumes normal speed.
    Get<MainSystem>("Day")->StopTime();
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    // With Space released, the frames that follow must not set the scale back to 1 and so end the
    // pause.
    StepFrames(3);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
}

TEST_F(DayLoopTest, SettingsButtonPausesAndTogglesThePanel) {
    LoadDay();
    auto* panel = Find("Canvas/Rate");
    auto* system = Get<MainSystem>("Day");
    // The panel passed in is toggled together with the time scale, so any object that starts
    // hidden will do here.
    system->SettingsButton(panel);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    system->SettingsButton(panel);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

// A confirm pressed just after the one at the counter ran out of patience (a customer) or gave up
// (a bandit) counts for nobody: one arrival follows, nothing is paid and the button is off at once.
class LateConfirmTest : public daytest::DayFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(LateConfirmTest, ConfirmAfterPatienceRanOutCountsForNobody) {
    const bool bandit = GetParam();
    SaveStore::SetInt("Days", 3);
    SaveStore::SetInt("Rated", 1);
    // With one bandit left, 10 earlier clients make it his turn, while 1 brings an ordinary
    // customer.
    SaveStore::SetInt("TotalClients", bandit ? 10 : 1);
    // Starting from a streak of 2 makes a reset visible: a customer who gives up clears it, a
    // bandit leaves it alone.
    SaveStore::SetInt("WinStreak", 2);
    LoadDay({.customers = 4, .bandits = bandit ? 1 : 0});
    ClickStart();
    if (bandit) ASSERT_TRUE(StepUntil([&] { return Day().BanditCustomer; }, 10));
    else ASSERT_TRUE(WaitForArrival(1));
    Customer* waiting = bandit ? Day().banditsController->Current() : AtCounter();
    ASSERT_NE(waiting, nullptr);
    // The exact counterweight makes this a weighing that would pay, so a late confirm that was
    // wrongly accepted would change the sums below.
    PutGoodsOnPan(Day().ThatRandom->GetComponent<engine::Rigidbody2D>()->mass());
    ASSERT_TRUE(Get<engine::Button>("Canvas/Confirm")->interactable());
    const int clients = Day().AmountClients;

    // Leaves a sliver of patience, so that it runs out through the day's own update within a few
    // frames.
    waiting->MoodFloat = 0.001f;
    ASSERT_TRUE(StepUntil([&] { return !Day().HasClient && !Day().BanditCustomer; }, 2));
    EXPECT_FALSE(Get<engine::Button>("Canvas/Confirm")->interactable());
    // What the giving up booked: nothing for a customer, the goods for a bandit.
    const float money = Day().DuringDayMoney, revenue = Day().Revenue, tips = Day().Tips;
    const int streak = Day().WinStreak, mistakes = Day().Mistakes;
    EXPECT_FLOAT_EQ(money, bandit ? revenue : 0);
    input->Click(cwtest::InputDriver::CentreOf(*Find("Canvas/Confirm")));
    Day().Confirm();  // a confirm from anywhere else is refused as well

    ASSERT_TRUE(WaitForArrival(clients + 1, 10));
    // Long enough for a second arrival to show itself if the late confirms had started another
    // customer flow.
    StepSeconds(4);
    EXPECT_EQ(Day().AmountClients, clients + 1);
    int shown = 0;
    for (int i = 0; i < 4; ++i) shown += CustomerAt(i)->gameObject().activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, 1);
    EXPECT_FLOAT_EQ(Day().DuringDayMoney, money);
    EXPECT_FLOAT_EQ(Day().Revenue, revenue);
    EXPECT_FLOAT_EQ(Day().Tips, tips);
    EXPECT_EQ(Day().WinStreak, streak);
    EXPECT_EQ(Day().Mistakes, mistakes);
    EXPECT_EQ(streak, bandit ? 2 : 0);
}

INSTANTIATE_TEST_SUITE_P(AtTheCounter, LateConfirmTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Bandit" : "Customer"; });
