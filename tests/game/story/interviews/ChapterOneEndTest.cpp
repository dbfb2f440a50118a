#include <gtest/gtest.h>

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
