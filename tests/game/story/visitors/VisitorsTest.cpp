/*
 * Builds small story scenes from JSON and checks which visitor the hub picks, when the day starts,
 * what the visit counters hold, and what gifts and stored switches do. LoadFreeDay assembles the
 * usual scene of regulars, empty visitor and hub; tests that need another cast fill a StoryScene
 * themselves. The keys that decide a visit are stored before LoadStory, since the choice is made
 * as the scene comes up. Loops over independent cases wipe the store each round, while the one
 * that follows the regulars in turn keeps it.
 */
#include <gtest/gtest.h>

#include "engine/core/Registry.h"
#include "engine/ui/Text.h"
#include "game/day/DayLogic.h"
#include "game/progress/SaveStore.h"
#include "game/story/quests/PPSetActive.h"
#include "game/story/visitors/GiftsContainer.h"
#include "game/story/visitors/RandomVisitorsHub.h"
#include "game/story/visitors/SimpleVisitorContainer.h"
#include "tests/game/story/StoryFixture.h"

using nlohmann::json;
using storytest::Character;
using storytest::StoryScene;

namespace {

// Counts the free-day events of the day loop from the scene's creation on.
class StoryFreeDayCounter : public engine::Component {
public:
    // Filled from the scene data through Bind; while it is null nothing is counted.
    DayLogic* _dayLogic = nullptr;
    // Subscribes in Awake, in time for an event raised at the start of the day. The entries go to
    // a log outside the scene, which the test has to clear between scenes.
    void Awake() override {
        if (_dayLogic) _dayLogic->OnFreeDayStart += [] { storytest::Logged().push_back("free day"); };
    }
    static void Bind(engine::ClassBinder<StoryFreeDayCounter>& b) { b.field("_dayLogic", &StoryFreeDayCounter::_dayLogic); }
};
// Lets the scene JSON create the component by its type name.
ENGINE_REGISTER_COMPONENT(StoryFreeDayCounter);

// The name doubles as the id, which begins the character's stored keys: R0 is due on the day held
// in R0dtc.
Character Regular(const std::string& name) {
    Character c;
    c.name = name;
    c.id = name;
    c.en = {name + " drops by.", "See you!"};
    return c;
}

}  // namespace

class VisitorsTest : public storytest::StoryFixture {
protected:
    // Day `days`, the hub with the empty visitor and a container of `regulars` variations.
    void LoadFreeDay(int days = 6, int regulars = 0, bool withEmpty = true) {
        SaveStore::SetInt("Days", days);
        StoryScene s;
        json variations = json::array(), visitors = json::array();
        // The order of the list is the order of the visits: with three regulars a counter of 1
        // brings the second entry, R1.
        for (int i = 0; i < regulars; ++i) {
            const std::string name = "R" + std::to_string(i);
            s.AddCharacter(Regular(name));
            variations.push_back("Story/" + name);
        }
        s.AddRoot({{"name", "Nobody"}, {"components", json::array({{{"type", "EmptyVisitor"}, {"_dayLogic", "Day"}}})}});
        // Without regulars the container is left out, so the hub's list is empty and only its
        // fallback remains.
        if (regulars > 0) {
            s.AddRoot({{"name", "Regulars"},
                       {"components", json::array({{{"type", "SimpleVisitorContainer"}, {"_dayLogic", "Day"}, {"_ppid", "RegularsVisits"},
                                                    {"_variations", variations}}})}});
            visitors.push_back("Regulars");
        }
        json hub = {{"type", "RandomVisitorsHub"}, {"_visitors", visitors}};
        if (withEmpty) hub["_empty"] = "Nobody";
        s.AddRoot({{"name", "Visitors"}, {"components", json::array({hub})}});
        // Six empty names schedule no story character, so the day is left to the visitors.
        s.Npcquest({"", "", "", "", "", ""});
        LoadStory(s, 0);  // no frame yet: the test sees the scene start
    }
};

TEST_F(VisitorsTest, FreeDayFiresOnceAndTheEmptyVisitorStartsTheDayATenthLater) {
    LoadFreeDay();
    int started = 0;
    Day().OnDayStarted += [&started] { ++started; };
    StepFrames(1);
    EXPECT_FALSE(Day().DayStarted);
    // 0.07 s is still short of the tenth; 0.06 s more makes 0.13 s, and the day must have started.
    // The margin on both sides leaves room for the length of a frame.
    StepSeconds(0.07);
    EXPECT_FALSE(Day().DayStarted);
    StepSeconds(0.06);
    EXPECT_TRUE(Day().DayStarted);
    // Time runs on well past the start to show that it is not raised a second time.
    StepSeconds(1);
    EXPECT_EQ(started, 1);
}

TEST_F(VisitorsTest, FreeDayEventIsRaisedExactlyOnceAtTheDayStart) {
    // Days 5 and 9 raise the event once. A character due on day 9 takes the day and leaves none,
    // and day 4 raises none although nobody is due.
    struct Case {
        int days;
        bool dueCharacter;
        int raised;
    } cases[] = {{5, false, 1}, {9, false, 1}, {9, true, 0}, {4, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "day " << c.days << (c.dueCharacter ? " with a character" : ""));
        // Without the wipe the R0dtc of the third case would still be stored in the fourth, and
        // the log would add up over the cases.
        SaveStore::DeleteAll();
        storytest::Logged().clear();
        SaveStore::SetInt("Days", c.days);
        if (c.dueCharacter) SaveStore::SetInt("R0dtc", c.days);
        StoryScene s;
        s.AddCharacter(Regular("R0"));
        s.AddRoot({{"name", "Counter"}, {"components", json::array({{{"type", "StoryFreeDayCounter"}, {"_dayLogic", "Day"}}})}});
        // R0 is in the schedule in every case, so its stored day alone decides whether it comes.
        s.Npcquest({"R0", "", "", "", "", ""});
        LoadStory(s);
        StepSeconds(0.5);
        EXPECT_EQ(storytest::Logged().size(), static_cast<std::size_t>(c.raised));
    }
}

TEST_F(VisitorsTest, RegularsComeInTurnAndStopAfterTheLast) {
    // The store is kept between rounds, so each load goes on from the counter that the last visit
    // left: round 1 loads day 7 with RegularsVisits at 1 and gets R1.
    for (int visit = 0; visit < 4; ++visit) {
        SCOPED_TRACE(visit);
        LoadFreeDay(6 + visit, 3);
        auto* hub = Get<RandomVisitorsHub>("Visitors");
        StepFrames(2);
        if (visit < 3) {
            EXPECT_EQ(hub->Chosen(), Get<SimpleVisitorContainer>("Regulars"));
            const std::string name = "R" + std::to_string(visit);
            EXPECT_TRUE(Body(name)->activeSelf());
            EXPECT_EQ(BubbleText(name), name + " drops by.");
            // The visit is counted when the regular comes, while the day has not started yet, and
            // not when he leaves.
            EXPECT_EQ(SaveStore::GetInt("RegularsVisits"), visit + 1);
            EXPECT_FALSE(Day().DayStarted);
        } else {
            // Counter 3 of 3: no producer, so nobody comes and the day starts by itself.
            EXPECT_FALSE(Get<SimpleVisitorContainer>("Regulars")->CanCome());
            // Checked first, because two null pointers would pass the comparison below.
            ASSERT_NE(hub->_empty, nullptr);
            EXPECT_EQ(hub->Chosen(), hub->_empty);
            for (const char* n : {"R0", "R1", "R2"}) EXPECT_FALSE(Body(n)->activeSelf());
            StepSeconds(0.2);
            EXPECT_TRUE(Day().DayStarted);
            EXPECT_EQ(SaveStore::GetInt("RegularsVisits"), 3);
        }
    }
}

// X is due on day 7 and takes it. The regulars' counter must stay at 0, so that R0 does not lose
// his turn to a visit that never took place.
TEST_F(VisitorsTest, VisitorWaitsForAFreeDay) {
    SaveStore::SetInt("Xdtc", 7);
    SaveStore::SetInt("Days", 7);
    StoryScene s;
    s.AddCharacter(Regular("X"));
    s.AddCharacter(Regular("R0"));
    s.AddRoot({{"name", "Regulars"},
               {"components", json::array({{{"type", "SimpleVisitorContainer"}, {"_dayLogic", "Day"}, {"_ppid", "RegularsVisits"},
                                            {"_variations", {"Story/R0"}}}})}});
    s.AddRoot({{"name", "Visitors"}, {"components", json::array({{{"type", "RandomVisitorsHub"}, {"_visitors", {"Regulars"}}}})}});
    s.Npcquest({"X", "", "", "", "", ""});
    LoadStory(s);
    EXPECT_TRUE(Body("X")->activeSelf());
    EXPECT_FALSE(Body("R0")->activeSelf());
    EXPECT_EQ(SaveStore::GetInt("RegularsVisits"), 0);
}

TEST_F(VisitorsTest, ForcedOrganizerCallPicksTheSixthVisitor) {
    SaveStore::SetInt("Days", 6);
    SaveStore::SetInt("CallOrganizer", 1);
    // Its list has one variation, so a counter of 1 means that it is used up, as 3 of 3 does for
    // the regulars. Only the call can bring it.
    SaveStore::SetInt("V5Visits", 1);  // it could not come by itself
    StoryScene s;
    json visitors = json::array();
    for (int i = 0; i < 6; ++i) {
        const std::string name = "V" + std::to_string(i);
        s.AddCharacter(Regular(name));
        s.AddRoot({{"name", "Box" + std::to_string(i)},
                   {"components", json::array({{{"type", "SimpleVisitorContainer"}, {"_dayLogic", "Day"}, {"_ppid", name + "Visits"},
                                                {"_variations", {"Story/" + name}}}})}});
        visitors.push_back("Box" + std::to_string(i));
    }
    s.AddRoot({{"name", "Visitors"}, {"components", json::array({{{"type", "RandomVisitorsHub"}, {"_visitors", visitors}}})}});
    LoadStory(s);
    EXPECT_EQ(Get<RandomVisitorsHub>("Visitors")->Chosen(), Get<SimpleVisitorContainer>("Box5"));
    EXPECT_EQ(SaveStore::GetInt("CallOrganizer"), 0);
    EXPECT_TRUE(Body("V5")->activeSelf());
    // A called visit is counted like any other, from 1 to 2, even past the end of the list.
    EXPECT_EQ(SaveStore::GetInt("V5Visits"), 2);
}

TEST_F(VisitorsTest, GiftsHandOutMoneyItemsAndCongratulations) {
    StoryScene s;
    json gifts = json::array({{{"AmountOfMoney", 0}, {"UnlockItemPPID", ""}, {"VisualCongrat", false}, {"CongratulationsEN", "Hidden"}},
                              {{"AmountOfMoney", 25}, {"UnlockItemPPID", "Paint3"}, {"VisualCongrat", true},
                               {"CongratulationsEN", "A present!"}, {"CongratulationsRU", "Подарок!"}}});
    s.AddRoot({{"name", "Gifts"}, {"components", json::array({{{"type", "GiftsContainer"}, {"_dayLogic", "Day"}, {"_gifts", gifts}}})}});
    LoadStory(s);
    // Stored after the load and still counted, so a gift adds to the stored value: 10 + 25 = 35.
    SaveStore::SetFloat("Money", 10);
    auto* g = Get<GiftsContainer>("Gifts");
    // Kept for comparison, since a gift without VisualCongrat must leave the line as it was rather
    // than blank it.
    const std::string before = Get<engine::Text>("Canvas/Payment/Text")->text();
    g->Congratulate(0);
    EXPECT_FLOAT_EQ(SaveStore::GetFloat("Money"), 10);
    EXPECT_EQ(Get<engine::Text>("Canvas/Payment/Text")->text(), before);
    g->Congratulate(1);
    EXPECT_FLOAT_EQ(SaveStore::GetFloat("Money"), 35);
    EXPECT_EQ(SaveStore::GetInt("Paint3"), 1);
    EXPECT_EQ(Get<engine::Text>("Canvas/Payment/Text")->text(), "A present!");
    g->Congratulate(7);  // no such gift: nothing changes
    EXPECT_FLOAT_EQ(SaveStore::GetFloat("Money"), 35);
}

TEST_F(VisitorsTest, PPSetActiveShowsItsObjectByTheStoredValue) {
    // The object shows when the stored value equals ActiveID, and an absent key reads as 0: absent
    // with 0 shows, 2 with 1 hides.
    struct Case {
        const char* stored;  // null: the key is absent
        int activeId;
        bool shown;
    } cases[] = {{nullptr, 0, true}, {nullptr, 1, false}, {"1", 1, true}, {"2", 1, false}, {"0", 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.stored ? c.stored : "absent") << " " << c.activeId);
        SaveStore::DeleteAll();
        if (c.stored) SaveStore::SetInt("TestSign", std::atoi(c.stored));
        StoryScene s;
        s.AddRoot({{"name", "Sign"}, {"components", json::array({{{"type", "PPSetActive"}, {"PPName", "TestSign"}, {"ActiveID", c.activeId}}})}});
        LoadStory(s);
        EXPECT_EQ(Find("Sign")->activeSelf(), c.shown);
    }
    // The last scene of the loop is still loaded, with ActiveID 0. True stores 1 all the same, so
    // the call writes the flag and not the ActiveID.
    Get<PPSetActive>("Sign")->SetPPActive(true);
    EXPECT_EQ(SaveStore::GetInt("TestSign"), 1);
    Get<PPSetActive>("Sign")->SetPPActive(false);
    EXPECT_EQ(SaveStore::GetInt("TestSign"), 0);
}

TEST_F(VisitorsTest, ACallWithFewerThanSixVisitorsIsUsedUpAndTheDayGetsItsUsualVisitor) {
    SaveStore::SetInt("CallOrganizer", 1);
    // Three regulars still make one container, so the hub's list has a single entry and no sixth
    // one to call.
    LoadFreeDay(6, 3);
    auto* hub = Get<RandomVisitorsHub>("Visitors");
    ASSERT_NE(hub, nullptr);
    // Used up during the load, before any frame has run.
    EXPECT_EQ(SaveStore::GetInt("CallOrganizer"), 0);
    ASSERT_NE(hub->Chosen(), nullptr);
    StepSeconds(1);
    EXPECT_EQ(SaveStore::GetInt("RegularsVisits"), 1);  // the regulars' container was drawn and came
}
