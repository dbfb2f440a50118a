// Free-day visitors on the days the story keeps for them, in the shipped day scene.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "game/day/DayLogic.h"
#include "game/progress/SaveStore.h"
#include "game/story/quests/NPCGiveQuest.h"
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
    bool DayStarted() { return Get<DayLogic>("Day")->DayStarted; }
    // Taps the character's bubble whenever it shows, until `done` holds (or 30 s are up).
    bool TapThrough(const std::string& character, const std::function<bool()>& done) {
        engine::GameObject* bubble = &Get<NPCGiveQuest>(character)->Buble->gameObject();
        for (int i = 0; i < 300 && !done(); ++i) {
            if (bubble->activeInHierarchy()) ClickOn(bubble);
            StepSeconds(0.1);
        }
        return done();
    }
};

struct StatedCase {
    const char* key;   // the visitor's stated-day key
    const char* body;  // the character it brings first
};

class EachStatedVisitor : public StatedVisitsTest, public ::testing::WithParamInterface<StatedCase> {};

// The draw would mostly bring the quiz host's empty slot, nobody or the organizer: the stated one
// comes instead, every time.
// Under several seeds, so that a draw that happens to bring the same visitor cannot pass it.
TEST_P(EachStatedVisitor, ComesOnItsFreeDayAheadOfTheDraw) {
    for (std::uint32_t drawSeed = 1; drawSeed <= 6; ++drawSeed) {
        SCOPED_TRACE(drawSeed);
        ChapterTwo();
        for (const char* counter : {"OrganizerVisits", "RegularsVisits", "NeighbourVisits"}) SaveStore::SetInt(counter, 0);
        SaveStore::SetInt(GetParam().key, 21);
        engine::Random::InitState(drawSeed);
        LoadShippedDay(21);
        EXPECT_TRUE(Shown(GetParam().body));
        EXPECT_EQ(SaveStore::GetInt(GetParam().key), 21);
    }
}

// The strange girl states nobody herself, so only the put-off moves the key.
TEST_P(EachStatedVisitor, WaitsForTomorrowWhenAStoryCharacterTakesTheDay) {
    ChapterTwo();
    SaveStore::SetInt(GetParam().key, 21);
    SaveStore::SetInt("StrangeGirldtc", 21);
    LoadShippedDay(21);
    EXPECT_TRUE(Shown("Chapter2/StrangeGirl/Body"));
    EXPECT_FALSE(Shown(GetParam().body));
    EXPECT_EQ(SaveStore::GetInt(GetParam().key), 22);
    EXPECT_TRUE(TapThrough("Chapter2/StrangeGirl", [this] { return DayStarted(); }));
    EXPECT_FALSE(Shown(GetParam().body));
}

INSTANTIATE_TEST_SUITE_P(Visitors, EachStatedVisitor,
                         ::testing::Values(StatedCase{"OrganizerVisitsDay", "Chapter2/Organizer0/Body"},
                                           StatedCase{"CurrentProducerDay", "Producers/Producer1/Body"},
                                           StatedCase{"RegularsVisitsDay", "Story/Clockmaker1/Body"},
                                           StatedCase{"NeighbourVisitsDay", "MoreRegulars/Teacher/Body"}),
                         [](const auto& info) { return std::string(info.param.key); });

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
    EXPECT_EQ(SaveStore::GetInt("CurrentProducerDay"), 22);
}

struct SharedCase {
    const char* host;  // a side-quest character with a short visit
    const char* id;    // its quest key
};

class EachSharedDay : public StatedVisitsTest, public ::testing::WithParamInterface<SharedCase> {};

// The clockmaker stated for the host's day waits until the host has gone, then drops in; the day
// starts only when he leaves.
TEST_P(EachSharedDay, TheStatedRegularDropsInAfterTheHost) {
    const std::string host = GetParam().host;
    ChapterTwo();
    SaveStore::SetInt("RegularsVisitsDay", 21);
    const std::string hostID = GetParam().id;
    SaveStore::SetInt(hostID + "dtc", 21);
    LoadShippedDay(21);
    ASSERT_TRUE(Shown(host + "/Body"));
    EXPECT_FALSE(Shown("Story/Clockmaker1/Body"));

    bool together = false;
    EXPECT_TRUE(TapThrough(host, [&] {
        together = together || (Shown(host + "/Body") && Shown("Story/Clockmaker1/Body"));
        return Shown("Story/Clockmaker1/Body");
    }));
    EXPECT_FALSE(together);
    EXPECT_EQ(SaveStore::GetInt(hostID), 1);  // the host's own quest is given
    EXPECT_FALSE(DayStarted());
    EXPECT_EQ(SaveStore::GetInt("RegularsVisits"), 1);

    EXPECT_TRUE(TapThrough("Story/Clockmaker1", [this] { return DayStarted(); }));
    EXPECT_EQ(SaveStore::GetInt("RegularsVisitsDay"), 21);
}

INSTANTIATE_TEST_SUITE_P(Hosts, EachSharedDay,
                         ::testing::Values(SharedCase{"Chapter2/Lyuba", "Lyuba"}, SharedCase{"MiniGames/Carpenter", "Carpenter"},
                                           SharedCase{"MiniGames/Sailor", "Sailor"}),
                         [](const auto& info) {
                             std::string name = info.param.host;
                             return name.substr(name.find('/') + 1);
                         });

// Lyuba shares her day, but when the strange girl is due too she comes (she is first in the
// schedule) and the clockmaker waits for tomorrow with Lyuba.
TEST_F(StatedVisitsTest, AHostPutOffByAnotherCharacterTakesTheStatedRegularAlong) {
    ChapterTwo();
    SaveStore::SetInt("RegularsVisitsDay", 21);
    SaveStore::SetInt("Lyubadtc", 21);
    SaveStore::SetInt("StrangeGirldtc", 21);
    LoadShippedDay(21);
    EXPECT_TRUE(Shown("Chapter2/StrangeGirl/Body"));
    EXPECT_EQ(SaveStore::GetInt("Lyubadtc"), 22);
    EXPECT_EQ(SaveStore::GetInt("RegularsVisitsDay"), 22);
    EXPECT_TRUE(TapThrough("Chapter2/StrangeGirl", [this] { return DayStarted(); }));
    EXPECT_FALSE(Shown("Story/Clockmaker1/Body"));
    EXPECT_EQ(SaveStore::GetInt("RegularsVisits"), 0);
}

}  // namespace
