/*
 * Plays the producer's visit in the shipped day scene through taps on its bubble, answers and
 * video screen, then checks the stored keys, the money and the shown texts. UpToTheQuestion brings
 * the talk to an enabled yes, WatchAndClose ends the video early or late, and ClosedVideo is the
 * body shared by the two language tests. Keys that a test sets itself go in before
 * LoadProducerDay, because the hub has already chosen its visitor when that returns.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/LocalAdNetwork.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/day/DayLogic.h"
#include "game/progress/SaveStore.h"
#include "game/story/visitors/Producer.h"
#include "game/story/visitors/RandomVisitorsHub.h"
#include "tests/game/story/StoryDayFixture.h"

namespace {

constexpr const char* kBubble = "ProducerCanvas/BubbleProducer1";
constexpr const char* kYes = "ProducerCanvas/Answers/Yes";

// The shipped day scene on a free day on which the regulars have all been and the producer comes.
class ProducerTest : public storytest::StoryDayFixture {
protected:
    void LoadProducerDay(int language = 0) {
        SaveStore::SetInt("RegularsVisits", 3);
        SaveStore::SetInt("NeighbourVisits", 4);
        SaveStore::SetFloat("Money", 100);
        LoadShippedDay(6, language);
    }
    engine::LocalAdNetwork* Net() const { return engine->GetModule<engine::LocalAdNetwork>(); }
    DayLogic& Day() const { return *Get<DayLogic>("Day"); }
    Producer& TheProducer() const { return *Get<Producer>("Producers/Visitor"); }
    // A path that finds nothing counts as not shown, so StepUntil can poll it.
    bool Shows(const std::string& path) const { return Find(path) && Find(path)->activeInHierarchy(); }

    // Taps through the producer's first phrases until the answers show and yes takes a tap.
    void UpToTheQuestion() {
        ASSERT_EQ(Get<RandomVisitorsHub>("Story/Visitors")->Chosen(), &TheProducer());
        ASSERT_TRUE(StepUntil([&] { return Shows(kBubble); }, 5));
        ASSERT_TRUE(TypedOut(std::string(kBubble) + "/Text"));
        ClickOn(kBubble);
        ASSERT_TRUE(StepUntil([&] { return Shows("ProducerCanvas/Answers"); }, 3));
        // The bubble waits for the answer.
        EXPECT_FALSE(Get<engine::Button>(kBubble)->interactable());
        // Yes can be visible and still refuse taps, so seeing the answers is not enough to go on.
        ASSERT_TRUE(StepUntil([&] { return Get<engine::Button>(kYes)->interactable(); }, 3));
    }
    void ClosedVideo(int language);
    // With toTheEnd the countdown reaches zero before Close is tapped; otherwise the tap comes
    // after one second. The three frames at the end let the outcome reach the keys and texts that
    // the tests read next.
    void WatchAndClose(bool toTheEnd) {
        ClickOn(kYes);
        ASSERT_TRUE(StepUntil([&] { return Net()->showing(); }, 1));
        if (toTheEnd) ASSERT_TRUE(StepUntil([&] { return Net()->secondsLeft() <= 0; }, 6));
        else StepSeconds(1);
        ClickOn(Net()->screen()->FindChild("Close"));
        StepFrames(3);
    }
};

TEST_F(ProducerTest, AWatchedVideoMovesToTheNextProducerWithdrawsAllAndPaysTheFee) {
    LoadProducerDay();
    UpToTheQuestion();
    WatchAndClose(true);
    EXPECT_EQ(SaveStore::GetInt("CurrentProducer"), 1);
    EXPECT_EQ(SaveStore::GetInt("ProducerTVdtc"), -1);
    EXPECT_EQ(SaveStore::GetInt("ProducerFilmdtc"), -1);
    EXPECT_FALSE(Shows("ProducerCanvas/Answers"));
    EXPECT_EQ(Shown(std::string(kBubble) + "/Text").substr(0, 6), "Bravo!");
    EXPECT_EQ(Shown("Canvas/Payment/Text"), "+60: the town channel's fee");
    // The 100 from LoadProducerDay plus the fee of 60; a closed video leaves the 100 as it was.
    EXPECT_FLOAT_EQ(DayLogic::StoredMoney(), 160);
    // The goodbye, and the day opens.
    ASSERT_TRUE(TypedOut(std::string(kBubble) + "/Text"));
    ClickOn(kBubble);
    EXPECT_TRUE(StepUntil([&] { return Day().DayStarted; }, 8));
}

// Language 1 expects the Russian texts and 0 the English ones, while the keys, the money and the
// event must come out the same.
void ProducerTest::ClosedVideo(int language) {
    LoadProducerDay(language);
    UpToTheQuestion();
    WatchAndClose(false);
    EXPECT_EQ(SaveStore::GetInt("CurrentProducer"), 0);
    EXPECT_EQ(SaveStore::GetInt("ProducerTVdtc"), 0);
    EXPECT_FLOAT_EQ(DayLogic::StoredMoney(), 100);
    EXPECT_EQ(Shown("Canvas/Payment/Text"),
              language == 1 ? "Видео закрыто раньше конца: сделка не состоялась." : "The video was closed early: no deal.");
    // Straight to the goodbye (the last phrase), after which the day opens.
    EXPECT_EQ(Shown(std::string(kBubble) + "/Text").rfind(language == 1 ? "Ну, я" : "Well, I'm off", 0), 0u);
    EXPECT_TRUE(StepUntil([&] { return Day().DayStarted; }, 8));
    // Counts over all logged events, so a result reported twice fails too. The key is compared
    // first because std::get throws on a value that is not a string.
    int canceled = 0;
    for (const auto& e : analytics->events)
        for (const auto& [k, v] : e.second)
            if (k == "result" && std::get<std::string>(v) == "canceled") ++canceled;
    EXPECT_EQ(canceled, 1);
}

TEST_F(ProducerTest, AClosedVideoSaysSoChangesNoKeyAndTheProducerSaysGoodbye) { ClosedVideo(0); }
TEST_F(ProducerTest, AClosedVideoSaysSoInRussian) { ClosedVideo(1); }

TEST_F(ProducerTest, WithoutAVideoYesStaysDisabledAndNoLetsTheProducerGo) {
    device->SetInternetReachable(false);
    LoadProducerDay();
    ASSERT_TRUE(StepUntil([&] { return Shows(kBubble); }, 5));
    ASSERT_TRUE(TypedOut(std::string(kBubble) + "/Text"));
    ClickOn(kBubble);
    ASSERT_TRUE(StepUntil([&] { return Shows("ProducerCanvas/Answers"); }, 3));
    // As long as UpToTheQuestion gives yes to become enabled, so a button still disabled now is
    // not merely late.
    StepSeconds(3);
    EXPECT_FALSE(Get<engine::Button>(kYes)->interactable());
    ClickOn("ProducerCanvas/Answers/No");
    StepFrames(3);
    EXPECT_FALSE(Shows("ProducerCanvas/Answers"));
    EXPECT_EQ(SaveStore::GetInt("CurrentProducer"), 0);
    EXPECT_TRUE(StepUntil([&] { return Day().DayStarted; }, 8));
}

TEST_F(ProducerTest, WithAllProducersAndRegularsDoneNobodyComesAndTheDayStartsATenthLater) {
    // Together with the counters from LoadProducerDay this leaves neither a producer nor a regular
    // to come, so the hub falls back to its empty visitor.
    SaveStore::SetInt("CurrentProducer", 2);
    LoadProducerDay();
    EXPECT_EQ(Get<RandomVisitorsHub>("Story/Visitors")->Chosen(), Get<RandomVisitorsHub>("Story/Visitors")->_empty);
    EXPECT_FALSE(TheProducer().CanCome());
    EXPECT_FALSE(Day().DayStarted);  // three frames after the free day began
    // The frames already run count towards the tenth of a second, so another 0.1 s is enough to
    // pass it.
    StepSeconds(0.1);
    EXPECT_TRUE(Day().DayStarted);
}

TEST_F(ProducerTest, TheCallIsHonouredAndUsedUp) {
    SaveStore::SetInt("CallOrganizer", 1);
    LoadProducerDay();
    auto* hub = Get<RandomVisitorsHub>("Story/Visitors");
    EXPECT_EQ(hub->Chosen(), hub->_visitors[RandomVisitorsHub::kCalledVisitor]);
    EXPECT_EQ(SaveStore::GetInt("CallOrganizer"), 0);
}

}  // namespace
