/*
 * Plays a one-customer day and checks what that customer says, how patience runs down and what the
 * day records, with further tests for the customer list and the bubbles. The shared opening step
 * subscribes to the bubble's text before the day starts, so the list of spoken phrases begins with
 * the greeting. It then notes the arrival time, and the patience checks measure from there. The
 * news cases write their store keys before that step, because it loads the scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/Time.h"

#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/day/Customer.h"
#include "game/day/CustomersHub.h"
#include "game/day/DayLogic.h"
#include "game/progress/SaveStore.h"
#include "game/scales/Scales.h"
#include "tests/game/day/DayFixture.h"
#include "tests/support/CaseName.h"

class CustomerTest : public daytest::DayFixture {
protected:
    // A one-customer shop: C0 comes first (after the hidden pass over its own place).
    void OpenWithOneCustomer(daytest::DaySetup setup = {}) {
        // Overrides the count in the passed setup, so callers choose just the other options.
        setup.customers = 1;
        LoadDay(setup);
        auto* text = Get<engine::Text>("Canvas/BubbleC0/Text");
        // Has to be attached before the click on Start; later, the greeting would be missing from
        // `said`.
        text->textChanged += [this](const std::string& t) { said.push_back(t); };
        ClickStart();
        ASSERT_TRUE(WaitForArrival(1));
        // Taken in the frame in which the wait ended, so times since arrival start from 0 here.
        arrival = engine::Time::time();
    }
    int Count(const std::string& phrase) const { return static_cast<int>(std::count(said.begin(), said.end(), phrase)); }
    // The target counts from the arrival, not from the previous call, so successive calls must use
    // rising values. The limit of `seconds + 1` is enough, as some of that time has usually passed
    // already.
    void StepToSinceArrival(double seconds) { StepUntil([&] { return engine::Time::time() - arrival >= seconds; }, seconds + 1); }

    std::vector<std::string> said;
    double arrival = 0;
};

TEST_F(CustomerTest, ArrivalGreetsAndPutsTheOrderOnTheScales) {
    OpenWithOneCustomer();
    Customer* c = CustomerAt(0);
    EXPECT_EQ(AtCounter(), c);
    EXPECT_TRUE(Day().HasClient);
    // Patience starts at 100 and loses 5 a second. No frame has been stepped since `arrival` was
    // taken, so the expected value here is still 100.
    EXPECT_FLOAT_EQ(c->MoodFloat, 100 - 5 * (engine::Time::time() - arrival));
    EXPECT_TRUE(Find("Canvas/BubbleC0")->activeSelf());
    EXPECT_FALSE(Get<engine::Button>("Canvas/BubbleC0")->interactable());
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0], "C0 hello");
    // The whole phrase is already in `said` while its letters are still being typed, so the text
    // change and the end of typing are separate moments.
    EXPECT_FALSE(c->TypingDone());
    ASSERT_TRUE(StepUntil([&] { return c->TypingDone(); }, 2));
    ASSERT_NE(Day().ThatRandom, nullptr);
    EXPECT_TRUE(Day().ThatRandom->activeSelf());
}

TEST_F(CustomerTest, WaitingCustomerSaysTheWaitingPhraseExactlyTwice) {
    OpenWithOneCustomer();
    Customer* c = CustomerAt(0);
    // Pairs of times on either side of a change of face. At 5 points a second the mood is 58.5 at
    // 8.3 s and 57.5 at 8.5 s, where face 1 and the first waiting phrase appear; 28.5 at 14.3 s
    // and 27.5 at 14.5 s bring face 2 and the second. At 19.9 s half a point is left, so the
    // customer is still there.
    struct { double at; int face; int waiting; } marks[] = {
        {8.3, 0, 0}, {8.5, 1, 1}, {14.3, 1, 1}, {14.5, 2, 2}, {19.9, 2, 2}};
    for (auto& m : marks) {
        StepToSinceArrival(m.at);
        EXPECT_EQ(c->StateId(), m.face) << m.at;
        EXPECT_EQ(Count("C0 waiting"), m.waiting) << m.at;
        EXPECT_TRUE(Day().HasClient) << m.at;
    }
    // Out of patience: confirmed as waited too long, and the customer says so.
    StepToSinceArrival(20.2);
    // 100 / 5 gives 20 s of patience, used up by 20.2 s. The visit ends with result 2, the id that
    // SetPhrase also answers with "too slow"; it earns nothing and does not count as a mistake.
    EXPECT_FALSE(Day().HasClient);
    EXPECT_EQ(Get<Scales>("Shop/Scales")->DoneID, 2);
    EXPECT_EQ(said.back(), "C0 too slow");
    EXPECT_FLOAT_EQ(Day().DuringDayMoney, 0);
    EXPECT_EQ(Day().Mistakes, 0);
    EXPECT_FALSE(Day().ThatRandom->activeSelf());
    StepSeconds(3);
    EXPECT_EQ(Count("C0 waiting"), 2);
}

TEST_F(CustomerTest, PatienceHoldsWhileAStoryScenePausesTheDay) {
    OpenWithOneCustomer();
    Customer* c = CustomerAt(0);
    // The pause has to stop the mood, the day's time and the shown clock together. The 30 s
    // stepped below exceed the 20 s of patience, so a customer who went on waiting would have
    // left.
    Day().isTutor = true;
    const float mood = c->MoodFloat, timeLeft = Day().Daytimeleft;
    const std::string clock = Shown("Canvas/Time");
    StepSeconds(30);
    EXPECT_FLOAT_EQ(c->MoodFloat, mood);
    EXPECT_FLOAT_EQ(Day().Daytimeleft, timeLeft);
    EXPECT_EQ(Shown("Canvas/Time"), clock);
    EXPECT_EQ(c->StateId(), 0);
    EXPECT_TRUE(Day().HasClient);
    Day().isTutor = false;
    StepSeconds(1);
    // One second costs 5 points again; the 0.2 tolerance equals 0.04 s of waiting.
    EXPECT_NEAR(c->MoodFloat, mood - 5, 0.2);
}

// One combination of store keys and scene setup, with the expected outcome in `tellsNews`.
// `questKey` is the stored "Journalist" value, `saidNews` the customer's own C0News mark, and
// `hasNews` the flag in the scene.
struct NewsCase {
    const char* name;
    int questKey;
    bool saidNews;
    bool hasNews;
    bool tellsNews;
};

class NewsTest : public CustomerTest, public ::testing::WithParamInterface<NewsCase> {};

TEST_P(NewsTest, NewsOnlyWhileTheJournalistsQuestRuns) {
    const NewsCase n = GetParam();
    SaveStore::SetInt("Journalist", n.questKey);
    if (n.saidNews) SaveStore::SetInt("C0News", 1);
    OpenWithOneCustomer({.newsCustomer = n.hasNews, .journalist = true});
    Customer* c = CustomerAt(0);
    EXPECT_EQ(c->IsNews(), n.tellsNews);
    ASSERT_FALSE(said.empty());
    EXPECT_EQ(said.back(), n.tellsNews ? "C0 news" : "C0 hello");
    // News is written in its own colour. Otherwise the label keeps the fixture's #202020, where
    // hex 20 is 32 of 255.
    const engine::Color colour = Get<engine::Text>("Canvas/BubbleC0/Text")->color;
    if (n.tellsNews) {
        EXPECT_FLOAT_EQ(colour.g, 0.68f);
        EXPECT_FLOAT_EQ(colour.r, 0.15f);
    } else {
        EXPECT_FLOAT_EQ(colour.r, 32 / 255.0f);  // the bubble's own colour
    }
}

// The first case meets all three conditions: quest value 1, news not told yet, and news to tell.
// The others change one condition each, so a failing case points at the condition that broke.
INSTANTIATE_TEST_SUITE_P(Quest, NewsTest,
                         ::testing::Values(NewsCase{"QuestRunning", 1, false, true, true},
                                           NewsCase{"QuestNotStarted", 0, false, true, false},
                                           NewsCase{"QuestFinished", 2, false, true, false},
                                           NewsCase{"NewsAlreadyTold", 1, true, true, false},
                                           NewsCase{"NoNewsToTell", 1, false, false, false}),
                         cwtest::CaseName{});

TEST_F(CustomerTest, PhrasesForResultsAndQuests) {
    OpenWithOneCustomer();
    Customer* c = CustomerAt(0);
    // Ids outside 0 to 3 must clear the label: 7 comes straight after "C0 waiting", so a phrase
    // left standing would be noticed.
    struct { int id; const char* phrase; } cases[] = {{0, "C0 thanks"}, {1, "C0 short"}, {2, "C0 too slow"}, {3, "C0 waiting"}, {7, ""}, {-1, ""}};
    for (auto& k : cases) {
        c->SetPhrase(k.id);
        EXPECT_EQ(said.back(), k.phrase) << k.id;
    }
    c->SayPhrase("quest line");
    EXPECT_EQ(said.back(), "quest line");
    const std::size_t count = said.size();
    // An inactive customer must leave the bubble's text alone, whichever of the two calls is used.
    c->gameObject().SetActive(false);
    c->SayPhrase("nobody hears this");
    c->SetPhrase(0);
    EXPECT_EQ(said.size(), count);
}

TEST_F(CustomerTest, HubShufflesEveryOrderAndListsTheWomen) {
    LoadDay({.customers = 3});
    auto* hub = Get<CustomersHub>("Day");
    CustomerAt(1)->Groups = Customer::Group::Woman;
    EXPECT_EQ(hub->Women(), (std::vector<Customer*>{CustomerAt(1)}));
    // Holds distinct orders, since vectors compare element by element. With an even shuffle, the
    // chance that one of the six is missing after 300 tries is about 6 * (5/6)^300, far below one
    // in a billion.
    std::set<std::vector<Customer*>> orders;
    for (int i = 0; i < 300; ++i) {
        hub->Shuffle();
        orders.insert(hub->Customers());
    }
    EXPECT_EQ(orders.size(), 6u);  // all 3! orders occur
}

// From the day's start through the first visit and the next arrival, no bubble is shown empty or
// without its customer.
TEST_F(CustomerTest, BubbleShowsOnlyWithTextWhileItsSpeakerIsThere) {
    LoadDay({.customers = 3});
    ClickStart();
    int emptyFrames = 0, strayFrames = 0, shownFrames = 0;
    // Runs inside the step conditions below, so the bubbles are examined as the frames pass and
    // not just at the end.
    auto look = [&] {
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* bubble = Find("Canvas/BubbleC" + std::to_string(i));
            if (!bubble || !bubble->activeInHierarchy()) continue;
            ++shownFrames;
            if (Shown("Canvas/BubbleC" + std::to_string(i) + "/Text").empty()) ++emptyFrames;
            if (!CustomerAt(i)->gameObject().activeInHierarchy()) ++strayFrames;
        }
        return false;
    };
    StepUntil([&] { look(); return Day().AmountClients >= 1; }, 10);
    ASSERT_EQ(Day().AmountClients, 1);
    // A counterweight equal to the goods' mass balances the scales, so the first customer can be
    // served and the second can come.
    PutGoodsOnPan(Day().ThatRandom->GetComponent<engine::Rigidbody2D>()->mass());
    ClickConfirm();
    StepUntil([&] { look(); return Day().AmountClients >= 2; }, 10);
    ASSERT_EQ(Day().AmountClients, 2);
    StepSeconds(1);
    look();
    // Without this the two zero counts would also pass if no bubble had ever been shown.
    EXPECT_GT(shownFrames, 0);
    EXPECT_EQ(emptyFrames, 0);
    EXPECT_EQ(strayFrames, 0);
}
