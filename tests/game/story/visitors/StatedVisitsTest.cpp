// Free-day visitors on the days the story keeps for them, in the shipped day scene.

#include <gtest/gtest.h>

#include <string>

#include "game/day/DayLogic.h"
#include "game/progress/SaveStore.h"
#include "game/story/visitors/RandomVisitorsHub.h"
#include "tests/game/story/StoryDayFixture.h"

namespace {

class StatedVisitsTest : public storytest::StoryDayFixture {
protected:
    // Day 21 of chapter 2 with the cookie machine open and the quiz host done.
    void ChapterTwo() {
        SaveStore::SetInt("Chapter", 2);
        SaveStore::SetInt("CookietronButton", 1);
        SaveStore::SetInt("QuizVisits", 9);
    }
    bool Shown(const std::string& path) { return Find(path)->activeInHierarchy(); }
};

struct StatedCase {
    const char* key;   // the visitor's stated-day key
    const char* body;  // the character it brings first
};

class EachStatedVisitor : public StatedVisitsTest, public ::testing::WithParamInterface<StatedCase> {};

// The draw would mostly bring the quiz host's empty slot, nobody or the organizer: the stated one
// comes instead, every time.
TEST_P(EachStatedVisitor, ComesOnItsFreeDayAheadOfTheDraw) {
    ChapterTwo();
    SaveStore::SetInt(GetParam().key, 21);
    LoadShippedDay(21);
    EXPECT_TRUE(Shown(GetParam().body));
    EXPECT_EQ(SaveStore::GetInt(GetParam().key), 21);
}

TEST_P(EachStatedVisitor, WaitsForTomorrowWhenAStoryCharacterTakesTheDay) {
    ChapterTwo();
    SaveStore::SetInt(GetParam().key, 21);
    SaveStore::SetInt("Kandidat3dtc", 21);
    LoadShippedDay(21);
    EXPECT_TRUE(Shown("Chapter2/Kandidat3/Body"));
    EXPECT_FALSE(Shown(GetParam().body));
    EXPECT_EQ(SaveStore::GetInt(GetParam().key), 22);
}

INSTANTIATE_TEST_SUITE_P(Visitors, EachStatedVisitor,
                         ::testing::Values(StatedCase{"OrganizerVisitsDay", "Chapter2/Organizer0/Body"},
                                           StatedCase{"CurrentProducerDay", "Producers/Producer1/Body"},
                                           StatedCase{"RegularsVisitsDay", "Story/Clockmaker1/Body"},
                                           StatedCase{"NeighbourVisitsDay", "MoreRegulars/Teacher/Body"}));

// The order states her collection for the next day; the collector waits until the cookie is made.
TEST_F(StatedVisitsTest, TheOrderStatesTheCollectionAndTheCollectorWaitsForTheCookie) {
    ChapterTwo();
    SaveStore::SetInt("OrganizerVisitsDay", 21);
    LoadShippedDay(21);
    ASSERT_TRUE(Shown("Chapter2/Organizer0/Body"));
    for (int i = 0; i < 300 && !Get<DayLogic>("Day")->DayStarted; ++i) {
        if (Shown("Canvas/Chapter2/BubbleOrganizer0")) ClickOn("Canvas/Chapter2/BubbleOrganizer0");
        StepSeconds(0.1);
    }
    EXPECT_EQ(SaveStore::GetInt("OrganizerVisits"), 1);
    EXPECT_EQ(SaveStore::GetInt("OrganizerVisitsDay"), 22);

    // Day 22 without the water-blue cookie: she cannot come and is put off to day 23.
    LoadShippedDay(22);
    EXPECT_FALSE(Shown("Chapter2/Organizer1/Body"));
    EXPECT_EQ(SaveStore::GetInt("OrganizerVisitsDay"), 23);

    // Made: day 23 brings her.
    SaveStore::SetInt("WaterCookie", 1);
    LoadShippedDay(23);
    EXPECT_TRUE(Shown("Chapter2/Organizer1/Body"));
}

// The developer panel's call still wins over a stated visitor, who then waits for a later day.
TEST_F(StatedVisitsTest, TheCalledOrganizerWinsOverAStatedProducer) {
    ChapterTwo();
    SaveStore::SetInt("CurrentProducerDay", 21);
    SaveStore::SetInt("CallOrganizer", 1);
    LoadShippedDay(21);
    EXPECT_TRUE(Shown("Chapter2/Organizer0/Body"));
    EXPECT_FALSE(Shown("Producers/Producer1/Body"));
}

}  // namespace
