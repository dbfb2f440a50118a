/*
 * Tests the bandits in two roles: as visitors summoned one at a time during an ordinary day, and
 * as a group that talks through a scripted scene on day three. For the first, the controller
 * builds its rotation from the stored beaten flags at scene start, and each summons stores the
 * place it reached. For the second, clicks on the speaker's bubble advance a table of rows until
 * Flower's row 9 locks the bubble and waits for the sweet to be confirmed on the scales; the
 * remaining rows then lead to the start of the day. A last test plays that scene on the shipped
 * day.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Typewriter.h"
#include "game/day/DayLogic.h"
#include "game/progress/SaveStore.h"
#include "game/story/firstdays/Bandit.h"
#include "game/story/firstdays/BanditsController.h"
#include "game/story/firstdays/BanditsThirdDay.h"
#include "game/story/quests/Quests.h"
#include "tests/game/day/DayFixture.h"
#include "tests/game/story/StoryDayFixture.h"
#include "tests/support/CaseName.h"

using nlohmann::json;

namespace {

// The names serve both as object names under Customers and as the store keys that mark a bandit as
// beaten. Their order is the order of the rotation.
const char* kNames[] = {"Peper", "Wolf", "Bush"};

// A small day with the three bandits Peper, Wolf and Bush (in that order) and their controller.
class BanditsTest : public daytest::DayFixture {
protected:
    // The store is filled before LoadScene because the scene reads it while starting. A test can
    // call this repeatedly: the store is carried over, apart from the keys written here, which
    // makes each call a new day.
    void LoadBanditsDay(int days = 5) {
        SaveStore::SetInt("Days", days);
        SaveStore::SetInt("Rated", 1);
        for (int i = 0; i < 3; ++i) SaveStore::SetInt("Candy" + std::to_string(i), 1);
        json scene = SceneJson({.bandits = 3});
        // The day needs a Quests component to point to; the Story object that holds it is appended
        // further down, before the scene is loaded.
        for (auto& o : scene["objects"])
            if (o["name"] == "Day") o["components"][0]["Quests"] = "Story";
        for (auto& o : scene["objects"])
            if (o["name"] == "Customers")
                for (auto& c : o["children"])
                    if (c["components"][0]["type"] == "Bandit") {
                        // Each bandit greets with his own name, so a bubble's text proves who
                        // spoke. Only greetings and faces are replaced; the answers used by the
                        // later tests come from the day fixture's scene.
                        const std::string n = c["name"];
                        c["components"][0]["StartEN"] = json::array({n + " hello"});
                        c["components"][0]["StartRU"] = json::array({n + " привет"});
                        c["components"][0]["faces"] = json::array({"day/bandit_" + n + "_face0", "day/bandit_" + n + "_face1", "day/bandit_" + n + "_face2"});
                    }
        scene["objects"].push_back({{"name", "Story"}, {"components", json::array({{{"type", "Quests"}, {"DayLogic", "Day"}}})}});
        LoadScene(scene.dump());
        StepFrames(2);
    }
    BanditsController& Controller() const { return *Get<BanditsController>("Bandits"); }
    Bandit* B(const std::string& name) const { return Get<Bandit>("Customers/" + name); }
    std::string Said(const std::string& name) const { return Get<engine::Text>("Canvas/Bubble" + name + "/Text")->text(); }
};

// One summons: the stored state before the scene and the bandit who must come.
struct RotationCase {
    const char* name;
    // Positions in kNames, so {0, 1} means that Peper and Wolf are beaten.
    std::vector<int> beaten;  // store keys set before the scene starts
    int lastBandit;           // -2: no "LastBandit" stored
    // A position among the bandits still available, not in kNames: with Wolf beaten the list is
    // Peper, Bush, and Bush stands at 1.
    int expectedIndex;
    const char* expectedName;
};

class BanditRotationTest : public BanditsTest, public ::testing::WithParamInterface<RotationCase> {};

TEST_P(BanditRotationTest, TheNextSummonsTakesTheNextAvailableBanditAndStoresHisPlace) {
    const RotationCase c = GetParam();
    // The flags go in before the load, since the list of available bandits is made at scene start.
    for (int k : c.beaten) SaveStore::SetInt(kNames[k], 1);
    if (c.lastBandit != -2) SaveStore::SetInt("LastBandit", c.lastBandit);
    LoadBanditsDay();
    Controller().SummonBandit(0.9f);
    EXPECT_EQ(Controller().LastBanditID, c.expectedIndex);
    EXPECT_EQ(SaveStore::GetInt("LastBandit"), c.expectedIndex);
    ASSERT_NE(Controller().Current(), nullptr);
    EXPECT_EQ(Controller().Current()->gameObject().name, c.expectedName);
    // The summoned bandit is the only one of the three who is switched on.
    for (const char* n : kNames) EXPECT_EQ(Find(std::string("Customers/") + n)->activeSelf(), std::string(n) == c.expectedName) << n;
}

// The next place is the stored one plus one, wrapping at the end of the available list. With Peper
// beaten and 1 stored, the list is Wolf, Bush; 1 + 1 = 2 is past its end, so place 0 and Wolf come
// next. With nothing stored the first in the list is taken.
INSTANTIATE_TEST_SUITE_P(Rotation, BanditRotationTest,
                         ::testing::Values(RotationCase{"TwoLeftAfterTheLastWrapsToTheFirst", {0}, 1, 0, "Wolf"},
                                           RotationCase{"FirstSummonsEverTakesPeper", {}, -2, 0, "Peper"},
                                           RotationCase{"AfterPeperComesWolf", {}, 0, 1, "Wolf"},
                                           RotationCase{"AfterBushComesPeper", {}, 2, 0, "Peper"},
                                           RotationCase{"WolfBeatenAfterPeperComesBush", {1}, 0, 1, "Bush"},
                                           RotationCase{"OnlyBushLeftAlwaysComes", {0, 1}, 0, 0, "Bush"}),
                         cwtest::CaseName{});

TEST_F(BanditsTest, FewerBanditsComeLessOftenFromTheNextSceneStartOn) {
    LoadBanditsDay();
    EXPECT_EQ(Controller().AvaliableBandits.size(), 3u);
    EXPECT_EQ(Day().FrequencyBandits, 8);
    // Beaten today: he stays in today's rotation.
    Controller().RemoveBandit("Wolf");
    EXPECT_EQ(SaveStore::GetInt("Wolf"), 1);
    EXPECT_EQ(Controller().AvaliableBandits.size(), 3u);
    EXPECT_EQ(Day().FrequencyBandits, 8);

    // Each row is a new scene start. The first beats nobody else, as Wolf's flag is already
    // stored, so two are left and the frequency goes from 8 to 9. Peper's flag then gives 10, and
    // Bush's leaves none, which keeps the scene's 4 and sets AllBanditsDie.
    struct { const char* beat; std::size_t left; int frequency; int allDie; } days[] = {
        {nullptr, 2, 9, 0}, {"Peper", 1, 10, 0}, {"Bush", 0, 4, 1}};  // 4: the scene's own value stays
    for (auto& d : days) {
        if (d.beat) SaveStore::SetInt(d.beat, 1);
        LoadBanditsDay();
        EXPECT_EQ(Controller().AvaliableBandits.size(), d.left);
        EXPECT_EQ(Day().FrequencyBandits, d.frequency) << d.left;
        EXPECT_EQ(SaveStore::GetInt("AllBanditsDie"), d.allDie) << d.left;
    }
    EXPECT_EQ(Controller().AvaliableBandits.size(), 0u);
}

TEST_F(BanditsTest, WithTheVaseInPlaceBushIsBeatenOnArrivalWithoutAGreeting) {
    // Only the pairing of Bush with the vase beats a bandit: Bush without it and Wolf with it both
    // stay. The second row summons Bush again, so his defeat on arrival must not have taken him
    // out of the next scene's rotation.
    struct { const char* name; int vase; bool beaten; } cases[] = {{"Bush", 1, true}, {"Bush", 0, false}, {"Wolf", 1, false}};
    for (auto& c : cases) {
        SaveStore::SetInt("Vase", c.vase);
        // The stored place is one before the wanted bandit: 1 makes Bush at 2 the next, 0 makes
        // Wolf at 1 the next.
        SaveStore::SetInt("LastBandit", std::string(c.name) == "Bush" ? 1 : 0);
        LoadBanditsDay();
        // Taken before the summons to show that the arrival leaves the count of served clients
        // alone.
        const int served = Day().AmountClients;
        Controller().SummonBandit(0.9f);
        Bandit* b = B(c.name);
        ASSERT_EQ(Controller().Current(), b);
        EXPECT_EQ(b->StateId(), 1);
        // Time for the bandit to reach the counter; the day's flags, his patience and the wanted
        // sweet are checked after his arrival.
        StepSeconds(0.4);
        EXPECT_TRUE(Day().BanditCustomer) << c.name << c.vase;
        EXPECT_TRUE(Day().HasClient);
        EXPECT_FLOAT_EQ(b->MoodFloat, 40) << "patience starts at 40 (and stands while the day waits)";
        EXPECT_EQ(Day().AmountClients, served) << "a bandit is no served customer";
        ASSERT_NE(Day().ThatRandom, nullptr);
        EXPECT_TRUE(Day().ThatRandom->activeSelf());
        // Beaten: he is gone at once, the confirm button is put away and the day waits for the story.
        EXPECT_EQ(b->gameObject().activeSelf(), !c.beaten) << c.name << c.vase;
        EXPECT_EQ(Find("Canvas/Confirm")->activeSelf(), !c.beaten) << c.name << c.vase;
        EXPECT_EQ(Find(std::string("Canvas/Bubble") + c.name)->activeSelf(), !c.beaten) << c.name << c.vase;
        EXPECT_EQ(Said(c.name), c.beaten ? "" : std::string(c.name) + " hello") << c.name << c.vase;
    }
}

TEST_F(BanditsTest, HisAnswerAndFaceFollowWhetherHeGotTheSweet) {
    LoadBanditsDay();
    SaveStore::SetInt("LastBandit", -1);
    Controller().SummonBandit(0.3f);
    StepSeconds(0.3);
    Bandit* b = B("Peper");
    // A done value of 1 is the failure: face 2 and the "short" answer. Both 0 and 3 count as
    // served and give face 0 with thanks.
    struct { int done; int face; const char* said; } cases[] = {{1, 2, "Peper short"}, {0, 0, "Peper thanks"}, {3, 0, "Peper thanks"}};
    for (auto& c : cases) {
        b->SetPhrase(c.done);
        EXPECT_EQ(b->StateId(), c.face) << c.done;
        EXPECT_EQ(b->tmp, c.said) << c.done;
        EXPECT_EQ(Said("Peper"), c.said) << c.done;
    }
    // The greeting is in the language of the moment.
    SaveStore::SetInt("Language", 1);
    // The scene was loaded with English in use, so a greeting chosen at load time would fail here.
    b->SetHello();
    EXPECT_EQ(Said("Peper"), "Peper привет");
}

// Fifteen rows: Pepper 0, 3, 14; Wolf 1, 4, 10, 13; Flower 2, 9, 11 and the others in turn.
std::vector<std::string> Column(const std::string& who, const std::vector<std::string>& speakers, const std::string& lang) {
    std::vector<std::string> out;
    for (std::size_t r = 0; r < speakers.size(); ++r) out.push_back(speakers[r] == who ? who + " " + lang + std::to_string(r) : "");
    return out;
}

class BanditsThirdDayTest : public daytest::DayFixture {
protected:
    // The speaker of each row. The tests rely on Flower having row 9, where the sweet is asked
    // for, on Wolf answering in row 10 and on Pepper closing with row 14.
    const std::vector<std::string> speakers = {"Pepper", "Wolf", "Flower", "Pepper", "Wolf", "Flower", "Pepper", "Wolf",
                                               "Pepper", "Flower", "Wolf", "Flower", "Pepper", "Wolf", "Pepper"};
    void LoadThirdDay() {
        SaveStore::SetInt("Days", 3);
        SaveStore::SetInt("Rated", 1);
        json scene = SceneJson({});
        for (auto& o : scene["objects"])
            if (o["name"] == "Day") o["components"][0]["banditsThirdDay"] = "Group";
        json group = {{"type", "BanditsThirdDay"}, {"DayLogic", "Day"}};
        json bubbles = json::array();
        // The bubbles are anchored at 0.2, 0.45 and 0.7 of the width, in the order Pepper, Wolf,
        // Flower.
        double x = 0.2;
        for (std::string who : {"Pepper", "Wolf", "Flower"}) {
            group[who + "Text"] = "Group/Canvas/" + who + "Buble/Text";
            group[who + "Buble"] = "Group/Canvas/" + who + "Buble";
            group[who + "Phrases"] = Column(who, speakers, "ru");
            group[who + "PhrasesEN"] = Column(who, speakers, "en");
            // Each bubble is a button whose click calls NextPhrase on the group, so a real click
            // takes the same path as in play. The bubbles start hidden and the group shows the one
            // it needs.
            bubbles.push_back({{"name", who + "Buble"}, {"active", false}, {"rect", {{"anchor", {x, 0.7}}, {"size", {300, 150}}}},
                               {"components", json::array({{{"type", "Image"}},
                                                           {{"type", "Button"}, {"onClick", json::array({{{"target", "Group#BanditsThirdDay"}, {"method", "NextPhrase"}}})}}})},
                               {"children", json::array({{{"name", "Text"}, {"rect", {{"stretch", true}}},
                                                          {"components", json::array({{{"type", "Text"}}, {{"type", "Typewriter"}, {"speed", 60}}})}}})}});
            x += 0.25;
        }
        // Zero gravity keeps the group in place during the talk; the change of this scale at the
        // end is what makes it leave.
        scene["objects"].push_back({{"name", "Group"},
                                    {"components", json::array({group, {{"type", "Rigidbody2D"}, {"gravityScale", 0}}})},
                                    {"children", json::array({{{"name", "Canvas"}, {"rect", {{"stretch", true}}},
                                                               {"components", json::array({{{"type", "Canvas"}, {"sortingOrder", 5}}})},
                                                               {"children", bubbles}}})}});
        SaveStore::SetInt("Candy0", 1);
        LoadScene(scene.dump());
        StepFrames(2);
    }
    BanditsThirdDay& Group() const { return *Get<BanditsThirdDay>("Group"); }
    std::string Bubble(const std::string& who) const { return "Group/Canvas/" + who + "Buble"; }
    std::string Said(const std::string& who) const { return Get<engine::Text>(Bubble(who) + "/Text")->text(); }
    bool Typing() const {
        for (std::string who : {"Pepper", "Wolf", "Flower"})
            if (Get<engine::Typewriter>(Bubble(who) + "/Text")->isTyping()) return true;
        return false;
    }
    // Clicks the bubble of the row said last, each row typed out first, until row `row` is next.
    void ClickTo(int row) {
        // Row() is the row to be said next, so the bubble on screen belongs to Row() - 1. The cap
        // of 40 clicks turns a stuck conversation into a failed assertion instead of an endless
        // loop.
        for (int k = 0; k < 40 && Group().Row() < row; ++k) {
            // A failed ASSERT leaves only this helper, not the calling test, which then goes on
            // with its own checks.
            ASSERT_TRUE(StepUntil([this] { return !Typing(); }, 5));
            const std::string who = speakers[Group().Row() - 1];
            ClickOn(Bubble(who));
        }
        ASSERT_EQ(Group().Row(), row);
    }
};

TEST_F(BanditsThirdDayTest, EachRowShowsOnlyItsSpeakersBubble) {
    LoadThirdDay();
    // Row 0 is already said once the scene has started, so the counter stands at 1 before any
    // click.
    EXPECT_EQ(Group().Row(), 1);
    EXPECT_EQ(Said("Pepper"), "Pepper en0");
    // Stops after row 8, before Flower's row 9 locks the conversation.
    for (int row = 1; row <= 8; ++row) {
        ClickTo(row + 1);
        const std::string who = speakers[row];
        EXPECT_EQ(Said(who), who + " en" + std::to_string(row));
        for (std::string other : {"Pepper", "Wolf", "Flower"}) EXPECT_EQ(Find(Bubble(other))->activeSelf(), other == who) << row << other;
    }
    // A name that matches no bubble hides all three.
    Group().OnlyOneBubble("Nobody");
    for (std::string who : {"Pepper", "Wolf", "Flower"}) EXPECT_FALSE(Find(Bubble(who))->activeSelf());
}

TEST_F(BanditsThirdDayTest, TheHandOverRunsTheDaysConfirmFirstThenTheNextRowThenRemovesItsListeners) {
    LoadThirdDay();
    // Row 9 is now on screen and 10 is next: Flower waits for the sweet, her bubble is locked and
    // the day treats the group as a bandit customer.
    ClickTo(10);
    EXPECT_EQ(Said("Flower"), "Flower en9");
    EXPECT_TRUE(Day().BanditCustomer);
    EXPECT_FALSE(Get<engine::Button>(Bubble("Flower"))->interactable());
    engine::GameObject* sweet = Day().ThatRandom;
    ASSERT_NE(sweet, nullptr);
    EXPECT_TRUE(sweet->activeSelf());
    auto& confirm = Get<engine::Button>("Canvas/Confirm")->onClick;
    // Two listeners were added at run time for the hand-over. The call bound in the scene is
    // counted separately, as the persistent event below.
    EXPECT_EQ(confirm.listenerCount(), 2);
    // A click on Flower's locked bubble says nothing more.
    ASSERT_TRUE(StepUntil([this] { return !Typing(); }, 5));
    ClickOn(Bubble("Flower"));
    EXPECT_EQ(Group().Row(), 10);

    bool confirmedFirst = false;
    // Wolf's text changes at the very moment row 10 is said, so the state is sampled inside the
    // event. By then the day must have closed the deal and hidden the sweet, while both listeners
    // are still attached; checking after the click could not show this order.
    Get<engine::Text>(Bubble("Wolf") + "/Text")->textChanged += [&](const std::string&) {
        confirmedFirst = !Day().BanditCustomer && !sweet->activeSelf() && confirm.listenerCount() == 2;
    };
    PutGoodsOnPan(0);
    StepFrames(2);
    ClickConfirm();
    EXPECT_TRUE(confirmedFirst);
    EXPECT_EQ(Said("Wolf"), "Wolf en10");
    EXPECT_EQ(Group().Row(), 11);
    // Both run-time listeners are gone, so later confirms in the day cannot push the conversation
    // on, but the scene's own binding remains.
    EXPECT_EQ(confirm.listenerCount(), 0);
    EXPECT_EQ(confirm.GetPersistentEventCount(), 1);
    EXPECT_TRUE(Get<engine::Button>(Bubble("Flower"))->interactable());
    // The hand-over alone does not start the day; that waits for the last row.
    EXPECT_FALSE(Day().DayStarted);

    // On to row 14, then they leave and the day starts.
    ClickTo(15);
    EXPECT_EQ(Said("Pepper"), "Pepper en14");
    // Row 14 is the last one, and its bubble is locked too, so no click can ask for a row past the
    // end.
    EXPECT_FALSE(Get<engine::Button>(Bubble("Pepper"))->interactable());
    ASSERT_TRUE(StepUntil([this] { return !Typing(); }, 5));
    // The day starts some time after the last phrase is typed out, not at once.
    StepSeconds(1.6);
    EXPECT_TRUE(Day().DayStarted);
    EXPECT_FALSE(Find(Bubble("Pepper"))->activeSelf());
    // The group leaves by falling: its gravity scale takes the day's customer speed, and about two
    // seconds later it is switched off.
    EXPECT_FLOAT_EQ(Get<engine::Rigidbody2D>("Group")->gravityScale(), Day().CustomerSpeed);
    StepSeconds(2.1);
    EXPECT_FALSE(Find("Group")->activeSelf());
}

TEST_F(BanditsThirdDayTest, ARowWithoutAPhraseSaysNothing) {
    LoadThirdDay();
    Group().PepperPhrases[1].clear();  // nobody has row 1 any more
    // Row 1 belongs to Wolf, so emptying his entry is what leaves the row without a speaker.
    Group().WolfPhrases[1].clear();
    // Waiting for row 0 to finish rules out running typing as the reason why the row stays put.
    ASSERT_TRUE(StepUntil([this] { return !Typing(); }, 5));
    Group().NextPhrase();
    // The counter does not skip the empty row, and the phrase said before stays in its bubble.
    EXPECT_EQ(Group().Row(), 1);
    EXPECT_EQ(Said("Pepper"), "Pepper en0");
}

// Plays the visit on the shipped day three, where the real scene supplies the phrases, bubbles and
// timing.
class ShippedBanditsTest : public storytest::StoryDayFixture {};

TEST_F(ShippedBanditsTest, TheDayThreeVisitHandsOverASweetAndTheDayStarts) {
    LoadShippedDay(3);
    auto* group = Get<BanditsThirdDay>("Customers/BanditsThirdDay");
    ASSERT_TRUE(group->gameObject().activeSelf());
    const std::string canvas = "Customers/BanditsThirdDay/Canvas/";
    // Finds the speaker by looking for the active bubble, because the test does not repeat the
    // shipped order of speakers.
    auto shownBubble = [&]() -> std::string {
        for (std::string who : {"PepperBuble", "WolfBuble", "FlowerBuble"})
            if (Find(canvas + who)->activeSelf()) return canvas + who;
        return "";
    };
    // Clicks without waiting for the typing, so not each click need advance a row; 60 tries leave
    // ample room for the ten rows up to the hand-over.
    for (int k = 0; k < 60 && group->Row() < 10; ++k) {
        ClickOn(shownBubble());
        StepFrames(2);
    }
    ASSERT_EQ(group->Row(), 10);
    ASSERT_TRUE(Day().BanditCustomer);
    Settle(1);
    // The very sweet the day picked goes on the scales, so the confirm is made with the wanted
    // item.
    PutOnPan({Day().ThatRandom}, LeftPot());
    ClickOn("Canvas/ConfirmButton");
    StepFrames(2);
    EXPECT_EQ(group->Row(), 11);
    EXPECT_LT(Day().DuringDayMoney, 0);  // the sweet's price is lost
    for (int k = 0; k < 60 && group->Row() < 15; ++k) {
        ClickOn(shownBubble());
        StepFrames(2);
    }
    ASSERT_EQ(group->Row(), 15);
    // The time limits are generous upper bounds: the day has to start within 10 seconds of the
    // last row, and the group must be gone within 3 more.
    ASSERT_TRUE(StepUntil([this] { return Day().DayStarted; }, 10));
    ASSERT_TRUE(StepUntil([&] { return !group->gameObject().activeSelf(); }, 3));
}

}  // namespace
