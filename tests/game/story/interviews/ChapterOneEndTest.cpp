#include <gtest/gtest.h>

#include "engine/core/Random.h"

#include "engine/ui/Button.h"
#include "game/day/Customer.h"
#include "game/day/DayLogic.h"
#include "game/progress/SaveStore.h"
#include "game/story/firstdays/Bandit.h"
#include "game/story/firstdays/BanditsController.h"
#include "tests/game/story/StoryDayFixture.h"

namespace {

class ChapterOneEndTest : public storytest::StoryDayFixture {
    using StoryDayFixture::Day;
protected:
    DayLogic* Day() { return Get<DayLogic>("Day"); }
    Customer* AtCounter() {
        DayLogic& d = *Get<DayLogic>("Day");
        Customer* c = d.CurrentCustomer();
        return c && c->gameObject().activeInHierarchy() && d.HasClient ? c : nullptr;
    }
};

TEST_F(ChapterOneEndTest, PoliceButtonOnTheSuspectArrestsHimAndLeavesTheDog) {
    SaveStore::SetInt("Police", 1);
    SaveStore::SetInt("Candy10", 1);
    SaveStore::SetInt("TotalClients", 7);  // the day's first customer comes as the 7th: the suspect
    SaveStore::SetInt("RegularsVisits", 3);  // nobody opens the free day: it starts by itself
    SaveStore::SetInt("NeighbourVisits", 4);
    SaveStore::SetInt("CurrentProducer", 2);
    LoadShippedDay(12);
    DayLogic* day = Get<DayLogic>("Day");
    ASSERT_NE(day->Suspect, nullptr);
    ASSERT_TRUE(StepUntil([&] { return AtCounter() == day->Suspect; }, 30));
    EXPECT_EQ(SaveStore::GetInt("DogButton"), 0);
    // The button takes a press only while his goods lie on a pan.
    ClickOn("Canvas/Story/MentButton");
    StepFrames(2);
    EXPECT_FALSE(day->isTutor);
    ASSERT_NE(day->ThatRandom, nullptr);
    PutOnPan({day->ThatRandom}, LeftPot());
    ClickOn("Canvas/Story/MentButton");
    StepFrames(2);
    EXPECT_TRUE(day->isTutor) << "the police button did not take the suspect";
    ASSERT_TRUE(StepUntil([&] { return Find("Story/PoliceArrest/Body")->activeInHierarchy(); }, 5));
    for (int i = 0; i < 6 && SaveStore::GetInt("DogButton") == 0; ++i) {
        ASSERT_TRUE(StepUntil([&] { return Find("Canvas/Story/BubblePoliceArrest")->activeInHierarchy(); }, 5));
        TypedOut("Canvas/Story/BubblePoliceArrest/Text");
        ClickOn("Canvas/Story/BubblePoliceArrest");
        StepFrames(2);
    }
    EXPECT_EQ(SaveStore::GetInt("DogButton"), 1);
    EXPECT_EQ(SaveStore::GetInt("Police"), 2);
    EXPECT_TRUE(Find("Canvas/Story/DogButton")->activeInHierarchy());
    EXPECT_FALSE(Find("Canvas/Story/MentButton")->activeInHierarchy());
}

}  // namespace

namespace {

class NewsTest : public storytest::StoryDayFixture {
protected:
    Customer* AtCounter() {
        DayLogic& d = *Get<DayLogic>("Day");
        Customer* c = d.CurrentCustomer();
        return c && c->gameObject().activeInHierarchy() && d.HasClient ? c : nullptr;
    }
    // The journalist's quest runs; nobody opens the free day.
    void LoadNewsDay(int recorded, int language = 0) {
        SaveStore::SetInt("Journalist", 1);
        SaveStore::SetInt("RecordedNews", recorded);
        SaveStore::SetInt("RegularsVisits", 3);
        SaveStore::SetInt("NeighbourVisits", 4);
        SaveStore::SetInt("CurrentProducer", 2);
        LoadShippedDay(12, language);
    }
    Customer* WaitForNews() {
        Customer* c = nullptr;
        StepUntil([&] { return (c = AtCounter()) && c->IsNews(); }, 120);
        return c && c->IsNews() ? c : nullptr;
    }
};

TEST_F(NewsTest, TheFifthPieceCompletesTheQuestOnceAndTheCustomerGreetsAnew) {
    LoadNewsDay(4);
    ASSERT_TRUE(Find("Canvas/Chapter1/NewsButton")->activeInHierarchy());
    Customer* teller = WaitForNews();
    ASSERT_NE(teller, nullptr);
    ClickOn("Canvas/Chapter1/NewsButton");
    StepFrames(2);
    EXPECT_EQ(SaveStore::GetInt("RecordedNews"), 5);
    EXPECT_TRUE(teller->SaidNews());
    EXPECT_FALSE(teller->IsNews());
    EXPECT_EQ(Shown("Canvas/Chapter1/NewsButton/Counter"), "Collected <b>5</b> of 5 news");
    EXPECT_EQ(SaveStore::GetInt("JournalistArticledtc"), 13);
    EXPECT_EQ(SaveStore::GetInt("3NoteDay"), 14);
    // A second press on the same customer counts nothing: the news is told.
    ClickOn("Canvas/Chapter1/NewsButton");
    StepFrames(2);
    EXPECT_EQ(SaveStore::GetInt("RecordedNews"), 5);
}

TEST_F(NewsTest, ASixthPieceShowsSixAndSchedulesNothing) {
    LoadNewsDay(5, 1);
    EXPECT_EQ(Shown("Canvas/Chapter1/NewsButton/Counter"), "Собрано <b>5</b> из 5 новостей ");
    ASSERT_NE(WaitForNews(), nullptr);
    ClickOn("Canvas/Chapter1/NewsButton");
    StepFrames(2);
    EXPECT_EQ(SaveStore::GetInt("RecordedNews"), 6);
    EXPECT_EQ(Shown("Canvas/Chapter1/NewsButton/Counter"), "Собрано <b>6</b> из 5 новостей ");
    EXPECT_EQ(SaveStore::GetInt("JournalistArticledtc"), 0);
    EXPECT_EQ(SaveStore::GetInt("3NoteDay"), 0);
}

TEST_F(NewsTest, APressWithoutNewsAtTheCounterCountsNothing) {
    LoadNewsDay(2);
    Customer* c = nullptr;
    ASSERT_TRUE(StepUntil([&] { return (c = AtCounter()) && !c->IsNews(); }, 120));
    ClickOn("Canvas/Chapter1/NewsButton");
    StepFrames(2);
    EXPECT_EQ(SaveStore::GetInt("RecordedNews"), 2);
}

}  // namespace

namespace {

// A chapter-2 free day on which the quiz host comes with the interview at `visits`.
// The seed of a visitor draw that lands on the host (slot 0 or 3 of chapter 2's list).
constexpr std::uint32_t kQuizDraw = 2;

class QuizTest : public storytest::StoryDayFixture {
protected:
    void LoadQuizDay(int visits, int language = 0) {
        SaveStore::SetInt("Chapter", 2);
        SaveStore::SetInt("QuizVisits", visits);
        engine::Random::InitState(kQuizDraw);  // a draw that lands on the quiz host
        SaveStore::SetInt("RegularsVisits", 3);  // chapter 2's regulars and producers have all been
        SaveStore::SetInt("NeighbourVisits", 4);
        SaveStore::SetInt("CurrentProducer", 2);
        LoadShippedDay(15, language);
    }
    bool HostCame() { return Find("Chapter1/QuizHost/Body")->activeInHierarchy(); }
    // Clicks through the opening until the answer buttons show.
    void ListenToTheQuestion() {
        for (int i = 0; i < 4 && !Find("Canvas/Chapter1/QuizAnswers")->activeInHierarchy(); ++i) {
            TypedOut("Canvas/Chapter1/BubbleQuizHost/Text");
            ClickOn("Canvas/Chapter1/BubbleQuizHost");
            StepFrames(2);
        }
        ASSERT_TRUE(Find("Canvas/Chapter1/QuizAnswers")->activeInHierarchy());
    }
    std::string Reaction() {
        TypedOut("Canvas/Chapter1/BubbleQuizHost/Text");
        return Shown("Canvas/Chapter1/BubbleQuizHost/Text");
    }
};

TEST_F(QuizTest, NotOnChapterOneFreeDays) {
    SaveStore::SetInt("RegularsVisits", 3);
    SaveStore::SetInt("NeighbourVisits", 4);
    SaveStore::SetInt("CurrentProducer", 2);
    LoadShippedDay(15);
    StepSeconds(3);
    EXPECT_FALSE(HostCame());
    EXPECT_FALSE(Find("Chapter1/Visitors")->activeInHierarchy());
}

TEST_F(QuizTest, AWrongAnswerThenTheNextVisitsRightOne) {
    // The first interview: the correct answer sits on the first button, so the second is wrong.
    LoadQuizDay(0);
    ASSERT_TRUE(HostCame()) << "the visitor draw of this seed sent nobody";
    ListenToTheQuestion();
    // While the buttons wait, the bubble takes no clicks.
    EXPECT_FALSE(Find("Canvas/Chapter1/BubbleQuizHost")->GetComponent<engine::Button>()->interactable());
    EXPECT_EQ(Shown("Canvas/Chapter1/QuizAnswers/Answer0/Label"), "The same");
    ClickOn("Canvas/Chapter1/QuizAnswers/Answer1");
    StepFrames(2);
    EXPECT_EQ(SaveStore::GetInt("QuizVisits"), 1);
    EXPECT_FALSE(Find("Canvas/Chapter1/QuizAnswers")->activeInHierarchy());
    EXPECT_EQ(Reaction(), "Oh dear! A kilo is a kilo, marshmallow or caramel.");

    // The next visit is the second interview; its correct answer is on the third button.
    RestartEngine();
    LoadQuizDay(1, 1);
    ASSERT_TRUE(HostCame());
    ListenToTheQuestion();
    EXPECT_EQ(Shown("Canvas/Chapter1/QuizAnswers/Answer2/Label"), "1000");
    EXPECT_EQ(Shown("Canvas/Chapter1/QuizAnswers/Answer0/Label"), "100");
    ClickOn("Canvas/Chapter1/QuizAnswers/Answer2");
    StepFrames(2);
    EXPECT_EQ(SaveStore::GetInt("QuizVisits"), 2);
    EXPECT_EQ(Reaction(), "Верно! Вас слышал весь город.");
}

TEST_F(QuizTest, TheLastInterviewAnsweredEndsTheQuizVisits) {
    LoadQuizDay(3);
    ASSERT_TRUE(HostCame()) << "the visitor draw of this seed sent nobody";
    ListenToTheQuestion();
    ClickOn("Canvas/Chapter1/QuizAnswers/Answer0");
    StepFrames(2);
    EXPECT_EQ(SaveStore::GetInt("QuizVisits"), 4);
    EXPECT_EQ(Reaction(), "Correct! The whole town heard you.");
    RestartEngine();
    LoadQuizDay(4);
    StepSeconds(3);
    EXPECT_FALSE(HostCame());
}

}  // namespace
