// The second chapter's side quests in the shipped day scene, driven through pointer events.

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/scales/Pot.h"
#include "game/settings/SwitchLanguge.h"
#include "game/day/Customer.h"
#include "game/day/DayLogic.h"
#include "game/progress/SaveStore.h"
#include "game/story/sidequests/SmallQuests.h"
#include "tests/game/story/StoryDayFixture.h"

namespace {

// Runs one side quest per test in the full day scene. Quest state, counters and chapter are saved
// first, LoadQuestDay loads the day, and the test then polls for a customer before clicking or
// weighing, since who comes to the counter and when is not fixed.
class SideQuestsTest : public storytest::StoryDayFixture {
protected:
    DayLogic* TheDay() { return Get<DayLogic>("Day"); }
    Customer* AtCounter() {
        DayLogic& d = *TheDay();
        Customer* c = d.CurrentCustomer();
        // CurrentCustomer alone is not enough: the customer must also be active, counted as a
        // client and not a bandit. In other cases the result is null, so callers poll this.
        return c && c->gameObject().activeInHierarchy() && d.HasClient && !d.BanditCustomer ? c : nullptr;
    }
    // A chapter-2 day on which the given quest runs and nobody opens the day.
    void LoadQuestDay(const char* quest, int language = 0) {
        // These values have to be in place before LoadShippedDay. The quest key set to 1 means
        // running, as for the story characters.
        SaveStore::SetInt("Chapter", 2);
        SaveStore::SetInt(quest, 1);
        SaveStore::SetInt("QuizVisits", 9);
        SaveStore::SetInt("RegularsVisits", 3);  // chapter 2's regulars and producers have all been
        SaveStore::SetInt("NeighbourVisits", 4);
        SaveStore::SetInt("CurrentProducer", 2);
        LoadShippedDay(15, language);
    }
    Customer* WaitFor(Customer::Gender g) {
        Customer* c = nullptr;
        // Baby is passed over whatever the gender, having a quest role of its own. The lambda
        // refreshes c at each poll, so after a timeout c may be null or someone of the other
        // gender, hence the second check.
        StepUntil([&] { return (c = AtCounter()) && c->Genders == g && c->PPID != "Baby"; }, 240);
        return c && c->Genders == g ? c : nullptr;
    }
    // The gift counter as the journal shows it when opened.
    std::string GiftsLabel(int language = 0) {
        // Reads the stored text of the language asked for, whether or not the journal page is
        // open. A missing note gives an empty string, which fails the comparison in the caller.
        auto* l = Get<SwitchLanguge>("Canvas/Story/Journal/Page2/Arc0/Note0");
        return l ? (language == 1 ? l->RussianVer : l->EnglishVer) : std::string();
    }
    std::string Said(Customer* c) {
        // The reply is not read in the same frame as the click; two frames give it time to reach
        // the text.
        StepFrames(2);
        return c->text ? c->text->text() : std::string();
    }
};

// Red suits women and green suits men, so red for a man is the wrong colour: he answers, but
// GiftsAmount stays 3.
TEST_F(SideQuestsTest, AGiftOfTheRightColourCountsAndTheWrongOneOnlyTalks) {
    SaveStore::SetInt("GiftsAmount", 3);
    LoadQuestDay("Kandidat0");
    ASSERT_TRUE(Find("Canvas/Chapter2/RedGift")->activeInHierarchy());
    Customer* man = WaitFor(Customer::Gender::Male);
    ASSERT_NE(man, nullptr);
    ClickOn("Canvas/Chapter2/RedGift");
    const std::string wrong = Said(man);
    EXPECT_EQ(SaveStore::GetInt("GiftsAmount"), 3);
    // The reply is one of several, so any of the three is accepted.
    EXPECT_TRUE(wrong == "That's not my colour..." || wrong == "Hmm, you've mixed them up." || wrong == "Thanks, but that one's not for me.") << wrong;
    // Both buttons wait for the next customer.
    EXPECT_FALSE(Get<engine::Button>("Canvas/Chapter2/GreenGift")->interactable());
    // Green would be right for this man, so a count still at 3 shows that the first gift used up
    // his turn.
    ClickOn("Canvas/Chapter2/GreenGift");
    StepFrames(2);
    EXPECT_EQ(SaveStore::GetInt("GiftsAmount"), 3);

    Customer* next = nullptr;
    // Waiting for a different pointer makes sure the same man is not taken for the next customer.
    ASSERT_TRUE(StepUntil([&] { return (next = AtCounter()) && next != man; }, 120));
    ASSERT_TRUE(Get<engine::Button>("Canvas/Chapter2/GreenGift")->interactable());
    ClickOn(next->Genders == Customer::Gender::Male ? "Canvas/Chapter2/GreenGift" : "Canvas/Chapter2/RedGift");
    StepFrames(2);
    EXPECT_EQ(SaveStore::GetInt("GiftsAmount"), 4);
    // The journal shows what is left of 20: 20 - 4 = 16.
    EXPECT_EQ(GiftsLabel(), "Gifts to give:16");
}

TEST_F(SideQuestsTest, TheTwentiethGiftFinishesTheCandidateAndSchedulesTheNext) {
    // One short of the target, so a single right gift completes the quest: the candidate goes to
    // 2, and the next one and the journal note are scheduled for day 15 + 1 = 16.
    SaveStore::SetInt("GiftsAmount", 19);
    LoadQuestDay("Kandidat0", 1);
    EXPECT_EQ(GiftsLabel(1), "Подарков осталось:1");
    Customer* woman = WaitFor(Customer::Gender::Female);
    ASSERT_NE(woman, nullptr);
    ClickOn("Canvas/Chapter2/RedGift");
    StepFrames(2);
    EXPECT_EQ(SaveStore::GetInt("GiftsAmount"), 20);
    EXPECT_EQ(SaveStore::GetInt("Kandidat0"), 2);
    EXPECT_EQ(SaveStore::GetInt("Kandidat1dtc"), 16);
    EXPECT_EQ(SaveStore::GetInt("18NoteDay"), 16);
    EXPECT_EQ(SaveStore::GetInt("QuestGifts0"), 1);
    EXPECT_EQ(GiftsLabel(1), "Подарков осталось:0");
}

// Only reaching 20 completes the quest, not being above it. From 20 the leaflet makes 21, the
// candidate stays at 1, and the preset day 40 of the next candidate survives; completing again
// would have moved it to 16.
TEST_F(SideQuestsTest, ALeafletPastTheTargetCompletesNothingAgain) {
    SaveStore::SetInt("LeafletsAmount", 20);
    SaveStore::SetInt("Kandidat2dtc", 40);
    LoadQuestDay("Kandidat1");
    ASSERT_NE(WaitFor(Customer::Gender::Female), nullptr);
    ClickOn("Canvas/Chapter2/Leaflet");
    StepFrames(2);
    ClickOn("Canvas/Chapter2/Leaflet");  // one leaflet per customer
    StepFrames(2);
    EXPECT_EQ(SaveStore::GetInt("LeafletsAmount"), 21);
    EXPECT_EQ(SaveStore::GetInt("Kandidat1"), 1);
    EXPECT_EQ(SaveStore::GetInt("Kandidat2dtc"), 40);
}

TEST_F(SideQuestsTest, AWrongWeighingIsFinedAndTheFineIsShown) {
    LoadQuestDay("Kandidat2");
    ASSERT_TRUE(StepUntil([&] { return AtCounter() != nullptr; }, 60));
    // Taken once a customer is there and before weighing, so the fine is the only difference
    // measured.
    const float before = TheDay()->DuringDayMoney;
    // Every weight against the sweet: short weight, a wrong weighing.
    ASSERT_TRUE(StepUntil([&] { return TheDay()->ThatRandom && TheDay()->ThatRandom->activeInHierarchy(); }, 10));
    PutOnPan({TheDay()->ThatRandom}, LeftPot());
    // Together 2050 on the right pan, far more than the one sweet on the left.
    PutOnPan({Weight(1000), Weight(500), Weight(250), Weight(200), Weight(100)}, RightPot());
    ClickOn(&TheDay()->ConfirmButton->gameObject());
    StepFrames(2);
    // The fine is taken from the day's money at once, and the same amount appears in the purchase
    // text.
    EXPECT_FLOAT_EQ(TheDay()->DuringDayMoney, before - 2.5f);
    EXPECT_EQ(TheDay()->PurchaseText1->text(), "-2.5");
}

TEST_F(SideQuestsTest, StonesStandInForTheWeightsWhileTheGirlsQuestRuns) {
    LoadQuestDay("StrangeGirl");
    for (const char* w : {"W1000", "W500", "W25"}) EXPECT_FALSE(Find(std::string("Shop/Scales/Weights/") + w)->activeInHierarchy()) << w;
    ASSERT_TRUE(Find("Shop/Scales/Stones/S900")->activeInHierarchy());
    // 900 + 150 against 600 + 300 + 100 + 50: both pans take stones.
    ASSERT_TRUE(StepUntil([&] { return AtCounter() != nullptr; }, 60));
    // Both sides add up to 1050: 900 + 150 and 600 + 300 + 100 + 50. The checks are about the pans
    // accepting several stones, not about a purchase.
    PutOnPan({Find("Shop/Scales/Stones/S900"), Find("Shop/Scales/Stones/S150")}, LeftPot());
    PutOnPan({Find("Shop/Scales/Stones/S600"), Find("Shop/Scales/Stones/S300"), Find("Shop/Scales/Stones/S100"),
              Find("Shop/Scales/Stones/S50")}, RightPot());
    EXPECT_TRUE(LeftPot().Holds(Find("Shop/Scales/Stones/S900")));
    EXPECT_TRUE(LeftPot().Holds(Find("Shop/Scales/Stones/S150")));
    EXPECT_TRUE(RightPot().Holds(Find("Shop/Scales/Stones/S600")));
    EXPECT_TRUE(RightPot().Holds(Find("Shop/Scales/Stones/S50")));
}

// The customer matters, not just the pan: with anybody but Baby at the counter the bouquet is not
// given, so both saved values stay 1, the prop remains visible and Baby's talk does not open.
TEST_F(SideQuestsTest, TheBouquetOnThePanForAnotherCustomerStaysOnTheCounter) {
    SaveStore::SetInt("Buket", 1);
    LoadQuestDay("Lyuba");
    ASSERT_TRUE(Find("StoryProps/Buket")->activeInHierarchy());
    Customer* c = nullptr;
    ASSERT_TRUE(StepUntil([&] { return (c = AtCounter()) && c->PPID != "Baby"; }, 60));
    PutOnPan({Find("StoryProps/Buket")}, LeftPot());
    EXPECT_EQ(SaveStore::GetInt("Buket"), 1);
    EXPECT_EQ(SaveStore::GetInt("Lyuba"), 1);
    EXPECT_TRUE(Find("StoryProps/Buket")->activeInHierarchy());
    EXPECT_FALSE(Find("Chapter2/BabyTalk/Body")->activeInHierarchy());
}

// The bouquet put on a pan while Baby waits at the counter is given: the prop goes and Baby's
// thanks come.
TEST_F(SideQuestsTest, TheBouquetOnThePanForBabyIsGiven) {
    SaveStore::SetInt("Buket", 1);
    LoadQuestDay("Lyuba");
    ASSERT_TRUE(Find("StoryProps/Buket")->activeInHierarchy());
    // Baby comes among the other customers, so this wait is much longer than the ones that accept
    // nearly anyone.
    ASSERT_TRUE(StepUntil([&] { Customer* c = AtCounter(); return c && c->PPID == "Baby"; }, 600)) << "Baby never came";
    // it stays where Lyuba left it, in front of the shelf, until it is picked up
    EXPECT_GT(Find("StoryProps/Buket")->transform().position().y, 0.5f);
    PutOnPan({Find("StoryProps/Buket")}, LeftPot());
    EXPECT_EQ(SaveStore::GetInt("Buket"), 0);
    EXPECT_FALSE(Find("StoryProps/Buket")->activeInHierarchy());
    // Polled, because the thanks need not open in the frame in which the bouquet is taken.
    EXPECT_TRUE(StepUntil([&] { return Find("Chapter2/BabyTalk/Body")->activeInHierarchy(); }, 5));
}

// The counterpart of the test that starts at 20: here 19 + 1 reaches the target exactly, so the
// candidate finishes, the next one is due on day 15 + 1 = 16 and the journal counts down to 0.
TEST_F(SideQuestsTest, TheTwentiethLeafletFinishesTheCandidateAndSchedulesTheNext) {
    SaveStore::SetInt("LeafletsAmount", 19);
    LoadQuestDay("Kandidat1");
    ASSERT_TRUE(StepUntil([&] { return AtCounter() != nullptr && AtCounter()->PPID != "Baby"; }, 60));
    ClickOn("Canvas/Chapter2/Leaflet");
    StepFrames(2);
    EXPECT_EQ(SaveStore::GetInt("LeafletsAmount"), 20);
    EXPECT_EQ(SaveStore::GetInt("Kandidat1"), 2);
    EXPECT_EQ(SaveStore::GetInt("Kandidat2dtc"), 16);
    EXPECT_EQ(SaveStore::GetInt("QuestLeaflets0"), 1);
    auto* l = Get<SwitchLanguge>("Canvas/Story/Journal/Page2/Arc1/Note0");
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->EnglishVer, "Leaflets to hand out:0");
}

}  // namespace
