/*
 * Tests the story logic around the shop day: which character visits, the props that beat bandits,
 * the arrest of the suspect, and the scenes that interrupt shopping and hand it back. Most tests
 * build a shop in code, write Days and the story keys first, load, and then call Quests methods
 * directly or through bound events. Those methods pause the day through DayLogic::isTutor, show a
 * character, and resume once its text is typed and a delay has passed, so the tests step time to
 * just before and just after the expected moment. The last fixture replays parts of this in the
 * shipped day scene, where progress passes from one day to the next through SaveStore alone.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/audio/AudioSource.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/InputModule.h"
#include "engine/input/WorldPicking.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/day/Customer.h"
#include "game/day/DayLogic.h"
#include "game/progress/SaveStore.h"
#include "game/story/firstdays/BanditsController.h"
#include "game/story/quests/DelayedEvent.h"
#include "game/story/quests/NPCGiveQuest.h"
#include "game/story/quests/OneQuestArc.h"
#include "game/story/quests/Quests.h"
#include "game/story/quests/SpyCandie.h"
#include "tests/game/story/StoryFixture.h"

using nlohmann::json;
using storytest::Call;
using storytest::Character;
using storytest::LogCall;
using storytest::Logged;
using storytest::StoryScene;

namespace {

// Name and id are the same, so one string finds the objects and forms the key: "Cook" is scheduled
// by "Cookdtc". The two default phrases let a test check the greeting and then click once to reach
// the last phrase.
Character Speaker(const std::string& name, std::vector<std::string> en = {"Hello there.", "Goodbye now."}) {
    Character c;
    c.name = name;
    c.id = name;
    c.en = std::move(en);
    return c;
}

// Starts hidden unless told otherwise, so a prop seen after loading was switched on by the code
// under test.
json Prop(const std::string& name, bool shown = false) { return {{"name", name}, {"active", shown}}; }

}  // namespace

class QuestsTest : public storytest::StoryFixture {
protected:
    // The quest controller with its props, a journal of four arcs, three bandit beaters and
    // the journalist in slot 0.
    StoryScene Shop(const daytest::DaySetup& day = {}) {
        // Objects are added before the quest controller's fields name them by path. The day setup
        // is passed in so that the bandit and police fixtures can add their own visitors to the
        // same shop.
        StoryScene s(day);
        for (const char* name : {"Journalist", "Cook", "Dogman", "Neighbour", "Officer", "Baby"}) s.AddCharacter(Speaker(name));
        for (const char* name : {"Buket", "Vase", "DogButton", "MentButton", "ClosedShop"}) s.AddRoot(Prop(name));
        // The prop's SlipIn event is wired back to the controller: a touch that counts ends in
        // TrySpy here, and in AddHotSauce for the sauce below.
        s.AddRoot({{"name", "Spy"},
                   {"components", json::array({{{"type", "SpyCandie"}, {"quests", "Story"}, {"SlipIn", json::array({Call("Story#Quests", "TrySpy")})}},
                                               {{"type", "BoxCollider2D"}, {"size", {0.3, 0.3}}}})}});
        s.AddRoot({{"name", "Sauce"},
                   {"components", json::array({{{"type", "SpyCandie"}, {"quests", "Story"}, {"HotSauce", true},
                                                {"SlipIn", json::array({Call("Story#Quests", "AddHotSauce")})}},
                                               {{"type", "BoxCollider2D"}, {"size", {0.3, 0.3}}}})}});
        s.AddJournal({1, 1, 2, 1});
        json& q = s.AddQuests();
        q["journalQuest"] = "Journal";
        q["Buket"] = "Buket";
        q["Vase"] = "Vase";
        q["DogButton"] = "DogButton";
        q["MentButton"] = "MentButton";
        q["ClosedShop"] = "ClosedShop";
        q["SpyCandie"] = "Spy";
        q["HotSauce"] = "Sauce";
        // Follows the bandit order 0 Peper, 1 Wolf, 2 Bush: the character at an index is the one
        // who appears when that bandit is beaten. Reordering this list breaks the pairs expected
        // in EachPropBeatsItsBanditAndBringsItsCharacter.
        q["BanditsDie"] = {"Story/Cook", "Story/Dogman", "Story/Neighbour"};
        q["SuspectArest"] = "Story/Officer";
        q["MaybeBaby"] = "Story/Baby";
        q["SuspectFrequacy"] = 3;
        q["NewPaintEn"] = "Fresh paint!";
        q["NewPaintRu"] = "Свежая краска!";
        // The position in the list is the slot: the journalist is in 0 and the officer in 4, with
        // empty names leaving a slot unused. A character missing here, such as Cook, does not
        // visit by its date unless a test sets the slots again.
        s.Npcquest({"Journalist", "", "", "", "Officer", ""});
        return s;
    }
    bool Shown(const std::string& path) const { return Find(path)->activeSelf(); }
    // Characters are moved by gravity: a scale of +CustomerSpeed sends a body down and away, and
    // -CustomerSpeed brings it up to the counter.
    float Gravity(engine::GameObject* o) const { return o->GetComponent<engine::Rigidbody2D>()->gravityScale(); }
};

// The key name+"dtc" holds the day a character is due. When several are due on the same day, slot
// order decides, and the losers are moved on by one day.
TEST_F(QuestsTest, OnlyTheFirstDueCharacterComesTheOthersMoveToTomorrow) {
    struct Case {
        std::vector<std::string> due;
        std::string comes;
    } cases[] = {{{"A", "B"}, "A"}, {{"B", "C"}, "B"}, {{"A", "B", "C"}, "A"}, {{"C"}, "C"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.comes + " of " + std::to_string(c.due.size()));
        SaveStore::DeleteAll();
        SaveStore::SetInt("Days", 6);
        for (auto& n : c.due) SaveStore::SetInt(n + "dtc", 6);
        StoryScene s;
        for (const char* n : {"A", "B", "C"}) s.AddCharacter(Speaker(n));
        s.Npcquest({"A", "B", "C", "", "", ""});
        LoadStory(s);
        for (const char* n : {"A", "B", "C"}) {
            const bool due = std::find(c.due.begin(), c.due.end(), n) != c.due.end();
            const bool comes = c.comes == n;
            EXPECT_EQ(Body(n)->activeSelf(), comes) << n;
            EXPECT_EQ(BubbleText(n), comes ? "Hello there." : "") << n;
            // With A and B due on day 6, A keeps 6, B is moved to 7, and C, who was not due, stays
            // at 0.
            EXPECT_EQ(SaveStore::GetInt(std::string(n) + "dtc"), !due ? 0 : comes ? 6 : 7) << n;
        }
    }
}

TEST_F(QuestsTest, PutOffCharactersCompeteAgainTomorrow) {
    SaveStore::SetInt("Days", 6);
    for (const char* n : {"A", "B", "C"}) SaveStore::SetInt(std::string(n) + "dtc", 6);
    // Builds the scene afresh, so the second load knows the first day only through the store.
    auto load = [this] {
        StoryScene s;
        for (const char* n : {"A", "B", "C"}) s.AddCharacter(Speaker(n));
        s.Npcquest({"A", "B", "C", "", "", ""});
        LoadStory(s);
    };
    load();
    // After the first load A holds 6 while B and C hold 7. On day 7 B wins by slot order and C
    // moves again, to 8; A's day has passed, so it neither comes nor changes.
    SaveStore::SetInt("Days", 7);
    load();
    EXPECT_FALSE(Body("A")->activeSelf());
    EXPECT_TRUE(Body("B")->activeSelf());
    EXPECT_EQ(SaveStore::GetInt("Cdtc"), 8);
    EXPECT_EQ(SaveStore::GetInt("Adtc"), 6);
}

// The third-chapter visit is set for tomorrow when today is exactly three days after the stored
// second-part day: 7 + 3 = 10 gives 11, and 3 + 3 = 6 gives 7. Day 9 is too early, a 0 means there
// was no such visit, and a date already stored (4) is left alone.
TEST_F(QuestsTest, BankerGuardSchedulesHisThirdChapterVisit) {
    struct Case {
        int pt2, days, before, after;
    } cases[] = {{7, 10, 0, 11}, {7, 9, 0, 0}, {0, 10, 0, 0}, {7, 10, 4, 4}, {3, 6, 0, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pt2 << " " << c.days << " " << c.before);
        SaveStore::DeleteAll();
        SaveStore::SetInt("Bankir_pt2_1dtc", c.pt2);
        SaveStore::SetInt("Days", c.days);
        if (c.before) SaveStore::SetInt("Bankir_3_0dtc", c.before);
        StoryScene s = Shop();
        LoadStory(s);
        EXPECT_EQ(SaveStore::GetInt("Bankir_3_0dtc"), c.after);
    }
}

TEST_F(QuestsTest, DayFivePutsTheSpyCandyInPlayAlsoWhenReplayed) {
    SaveStore::SetInt("Days", 5);
    StoryScene s = Shop();
    LoadStory(s);
    EXPECT_EQ(SaveStore::GetInt("SpyCandie"), 1);
    EXPECT_TRUE(Shown("Spy"));
    EXPECT_TRUE(Get<OneQuestArc>("Journal/Arc0")->Active());
    EXPECT_TRUE(Shown("Journal/Arc0/Note0"));

    // Stands for the candy reaching a bandit's sweet. It takes the candy out of play, sets the
    // journalist's visit to tomorrow (5 + 1 = 6) and ticks the first note of arc 0.
    TheQuests().TrySpy();
    EXPECT_EQ(SaveStore::GetInt("SpyCandie"), 0);
    EXPECT_EQ(SaveStore::GetInt("Journalistdtc"), 6);
    EXPECT_EQ(SaveStore::GetInt("8NoteDay"), 6);
    EXPECT_EQ(SaveStore::GetInt("TestArc00"), 1);
    EXPECT_TRUE(Shown("Journal/Arc0/Note0/Box/Mark"));

    // The same day played again: the candy is back.
    LoadStory(s);
    EXPECT_EQ(SaveStore::GetInt("SpyCandie"), 1);
    EXPECT_TRUE(Shown("Spy"));

    // The replay of day 5 has just put the candy back, so the key is cleared by hand to match a
    // day on which it was used. The journalist's date of 6 is still stored, which makes her appear
    // after the next load.
    SaveStore::SetInt("SpyCandie", 0);
    SaveStore::SetInt("Days", 6);
    LoadStory(s);
    EXPECT_FALSE(Shown("Spy"));
    EXPECT_FALSE(Get<OneQuestArc>("Journal/Arc0")->Active());
    EXPECT_TRUE(Body("Journalist")->activeSelf());
}

// Key and object usually share a name, but the police button hangs on the key Officer and the
// sauce object is called Sauce. Both values are tried, so a prop that ignores its key fails one of
// the passes.
TEST_F(QuestsTest, PropsFollowTheirStoreKeysAtSceneStart) {
    struct Case {
        std::string key;
        std::string object;
    } cases[] = {{"HotSauce", "Sauce"}, {"DogButton", "DogButton"}, {"Buket", "Buket"}, {"Vase", "Vase"}, {"Officer", "MentButton"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        for (int value : {0, 1}) {
            SaveStore::DeleteAll();
            SaveStore::SetInt("Days", 7);
            SaveStore::SetInt(c.key, value);
            StoryScene s = Shop();
            LoadStory(s);
            EXPECT_EQ(Shown(c.object), value == 1) << value;
        }
    }
}

TEST_F(QuestsTest, ArcThreeIsTickedOnceCandyTenIsOwned) {
    SaveStore::SetInt("Days", 7);
    SaveStore::SetInt("Candy10", 1);
    StoryScene s = Shop();
    LoadStory(s);
    EXPECT_EQ(SaveStore::GetInt("TestArc30"), 1);
    EXPECT_TRUE(Shown("Journal/Arc3/Note0/Box/Mark"));
}

TEST_F(QuestsTest, AnsweringYesToTheBankerClosesTheShopAndReturnsToTheMenuOnTheSameDay) {
    SaveStore::SetInt("Days", 4);
    StoryScene s = Shop();
    // The answer changes the pitch of the camera's audio source, so the camera needs one before
    // the scene is loaded.
    for (auto& o : s.scene["objects"])
        if (o["name"] == "Main Camera") o["components"].push_back({{"type", "AudioSource"}});
    LoadStory(s);
    // The banker reaches the answer by its bound name, without an argument.
    const engine::MethodInfo* yes = engine::TypeRegistry::Get().Find<Quests>()->FindMethod("BankirAnsYes");
    ASSERT_NE(yes, nullptr);
    ASSERT_EQ(yes->arg, engine::ArgKind::None);
    // Goes through the registered method, as a scene event does. A changed name or an added
    // argument would then fail here and not just in the scene data.
    yes->call(&TheQuests(), engine::ArgValue{});
    // The sign appears between 0.9 and 1.1 seconds after the answer. The scene is still the same
    // at 5.1 seconds and has become the menu by 6.6.
    StepSeconds(0.9);
    EXPECT_FALSE(Shown("ClosedShop"));
    StepSeconds(0.2);
    EXPECT_TRUE(Shown("ClosedShop"));
    EXPECT_FLOAT_EQ(Get<engine::AudioSource>("Main Camera")->pitch, -0.54f);
    StepSeconds(4.0);
    EXPECT_EQ(engine->scene().name(), "Test");
    StepSeconds(1.5);
    EXPECT_EQ(engine->scene().name(), "emptymenu");
    // The day counter is untouched, so continuing from the menu plays day 4 again.
    EXPECT_EQ(SaveStore::GetInt("Days"), 4);
}

TEST_F(QuestsTest, DelayedYesWaitsItsDelayFirst) {
    SaveStore::SetInt("Days", 2);
    StoryScene s = Shop();
    s.AddRoot({{"name", "Answer"},
               {"components", json::array({{{"type", "DelayedEvent"}, {"_event", json::array({Call("Story#Quests", "BankirAnsYesAfter", 2.0)})}}})}});
    LoadStory(s);
    Get<DelayedEvent>("Answer")->Invoke();
    // The event's 2 seconds come before the usual 1 second to the sign, 3 in total: nothing at
    // 2.8, shown at 3.2.
    StepSeconds(2.8);
    EXPECT_FALSE(Shown("ClosedShop"));
    StepSeconds(0.4);
    EXPECT_TRUE(Shown("ClosedShop"));
}

// The argument is split at the first space into key and number, and nothing is stored unless the
// rest is one whole int. "Two  5" fails because a second space precedes the digit, "Half 5x"
// because of the trailing letter, and the last case because the value does not fit in 32 bits. The
// keys differ between cases since the loop does not clear the store.
TEST_F(QuestsTest, SetPPintStoresOnlyAKeyAndAWholeNumber) {
    StoryScene s = Shop();
    LoadStory(s);
    struct Case {
        std::string arg;
        std::string key;
        bool stored;
        int value;
    } cases[] = {{"Apples 5", "Apples", true, 5},   {"Debt -3", "Debt", true, -3}, {"Plain", "Plain", false, 0},
                 {"Two  5", "Two", false, 0},       {"Half 5x", "Half", false, 0}, {" 5", "", false, 0},
                 {"Empty ", "Empty", false, 0},     {"Many 1 2", "Many", false, 0}, {"Big 99999999999", "Big", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arg);
        TheQuests().SetPPint(c.arg);
        EXPECT_EQ(SaveStore::HasKey(c.key), c.stored);
        if (c.stored) {
            EXPECT_EQ(SaveStore::GetInt(c.key), c.value);
        }
    }
}

TEST_F(QuestsTest, StoreSettersAndTheWar) {
    SaveStore::SetInt("Days", 7);
    StoryScene s = Shop();
    LoadStory(s);
    Quests& q = TheQuests();
    q.SetVase(true);
    EXPECT_TRUE(Shown("Vase"));
    EXPECT_EQ(SaveStore::GetInt("Vase"), 1);
    // Switched on first, so the hidden prop and the stored 0 come from the second call and not
    // from the starting state.
    q.SetBuket(true);
    q.SetBuket(false);
    EXPECT_FALSE(Shown("Buket"));
    EXPECT_EQ(SaveStore::GetInt("Buket"), 0);
    q.ActiveHotSauce();
    EXPECT_EQ(SaveStore::GetInt("HotSauce"), 1);
    q.DeActiveHotSauce();
    EXPECT_EQ(SaveStore::GetInt("HotSauce"), 0);
    q.StartWar();
    EXPECT_TRUE(Get<OneQuestArc>("Journal/Arc2")->Active());
    EXPECT_TRUE(Shown("Journal/Arc2/Note1"));
    q.CongratulateNewPaint();
    EXPECT_EQ(SaveStore::GetInt("Paint10"), 1);
    // No Language is stored, so the English paint text is expected.
    EXPECT_EQ(Get<engine::Text>("Canvas/Payment/Text")->text(), "Fresh paint!");
}

class QuestsBanditTest : public QuestsTest {
protected:
    // Three bandits; `bandit` (0 Peper, 1 Wolf, 2 Bush) comes and stands at the counter.
    void LoadWithBandit(int bandit, bool atCounter = true) {
        // The day must be stored before the load. The bandit is chosen after it, because the
        // rotation continues from LastBandit.
        SaveStore::SetInt("Days", 7);
        daytest::DaySetup day;
        day.bandits = 3;
        StoryScene s = Shop(day);
        LoadStory(s);
        // SummonBandit takes the one after the last, so bandit 2 needs a stored 1 and bandit 0
        // needs -1.
        SaveStore::SetInt("LastBandit", bandit - 1);
        Controller().SummonBandit(0.9f);
        // Set by hand in place of waiting for the walk to the counter; false gives the state of a
        // bandit who has been summoned but is not yet served.
        Day().BanditCustomer = atCounter;
    }
    BanditsController& Controller() const { return *Get<BanditsController>("Bandits"); }
    // Holds just the collider that was touched, enough to call the collision handler without
    // running physics. The collider is null if the object has none, which callers check.
    engine::Collision2D TouchBy(const std::string& path) const {
        engine::Collision2D c;
        c.collider = Find(path)->GetComponent<engine::Collider2D>();
        return c;
    }
};

// A prop slips in only when a bandit is at the counter and the thing touched is one of the goods.
// The spy candy works on the two bandits tried, whatever its stored flag. The sauce works on Peper
// alone, and not while the spy candy is in play, so the two cannot be used up on one sweet.
TEST_F(QuestsBanditTest, SpyCandyAndHotSauceSlipOnlyIntoABanditsSweet) {
    struct Case {
        const char* prop;
        int bandit;
        bool atCounter;
        const char* touching;
        int spyInPlay;
        bool slips;
    } cases[] = {
        {"Spy", 1, true, "Goods/G00", 0, true},      {"Spy", 0, true, "Goods/G01", 1, true},
        {"Spy", 1, false, "Goods/G00", 0, false},    {"Spy", 1, true, "Story/Dogman/Body", 0, false},
        {"Sauce", 0, true, "Goods/G00", 0, true},    {"Sauce", 1, true, "Goods/G00", 0, false},
        {"Sauce", 2, true, "Goods/G00", 0, false},   {"Sauce", 0, true, "Goods/G00", 1, false},
        {"Sauce", 0, false, "Goods/G00", 0, false},  {"Sauce", 0, true, "Story/Officer/Body", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.prop << " bandit " << c.bandit << " " << c.touching);
        SaveStore::DeleteAll();
        LoadWithBandit(c.bandit, c.atCounter);
        // Written after the load, so that it is the value in force at the moment of the touch.
        SaveStore::SetInt("SpyCandie", c.spyInPlay);
        auto* prop = Get<SpyCandie>(c.prop);
        engine::Collision2D touch = TouchBy(c.touching);
        ASSERT_NE(touch.collider, nullptr);
        prop->OnCollisionEnter2D(touch);
        // A used prop is destroyed, and the frame lets that finish so that Find returns null for
        // it.
        StepFrames(1);
        EXPECT_EQ(Find(c.prop) == nullptr, c.slips);
        if (std::string(c.prop) == "Spy") {
            // The effect is checked as well as the prop: on day 7 the spy candy sets the
            // journalist's visit to 8, while the sauce brings Cook at once.
            EXPECT_EQ(SaveStore::GetInt("Journalistdtc") == 8, c.slips);
        } else {
            EXPECT_EQ(Body("Cook")->activeSelf(), c.slips);
        }
    }
}

TEST_F(QuestsBanditTest, EachPropBeatsItsBanditAndBringsItsCharacter) {
    struct Case {
        int bandit;
        std::string op;
        std::string character;
        int note;
        bool confirmHidden;
    } cases[] = {{0, "AddHotSauce", "Cook", 2, true}, {1, "DogKillBandit", "Dogman", 1, true}, {2, "KillBush", "Neighbour", 0, true}};
    const std::string names[] = {"Peper", "Wolf", "Bush"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        SaveStore::DeleteAll();
        // Both keys are set for the three cases, so the checks at the end can tell the prop that
        // was spent from the one that must be kept.
        SaveStore::SetInt("HotSauce", 1);
        SaveStore::SetInt("DogButton", 1);
        LoadWithBandit(c.bandit);
        ASSERT_TRUE(Find("Customers/" + names[c.bandit])->activeSelf());
        Quests& q = TheQuests();
        if (c.op == "AddHotSauce") q.AddHotSauce();
        else if (c.op == "DogKillBandit") q.DogKillBandit();
        else q.KillBush();
        EXPECT_FALSE(Find("Customers/" + names[c.bandit])->activeSelf());
        EXPECT_TRUE(Day().isTutor);
        EXPECT_TRUE(Body(c.character)->activeSelf());
        EXPECT_EQ(BubbleText(c.character), "Hello there.");
        // The number before NoteDay is the note's index, and the value is tomorrow, 7 + 1. These
        // indices do not follow the bandit order: Peper gives note 2 and Bush note 0.
        EXPECT_EQ(SaveStore::GetInt(std::to_string(c.note) + "NoteDay"), 8);
        EXPECT_EQ(Find("Canvas/Confirm")->activeSelf(), !c.confirmHidden);
        EXPECT_EQ(SaveStore::GetInt("HotSauce"), c.op == "AddHotSauce" ? 0 : 1);
        // each prop is used once: the dog's button goes with Wolf, as the sauce goes with Pepper
        EXPECT_EQ(SaveStore::GetInt("DogButton"), c.op == "DogKillBandit" ? 0 : 1);
    }
}

TEST_F(QuestsBanditTest, DogIgnoresAnyoneButWolfAtTheCounter) {
    struct Case {
        int bandit;
        bool atCounter;
    } cases[] = {{0, true}, {2, true}, {1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bandit << " " << c.atCounter);
        SaveStore::DeleteAll();
        LoadWithBandit(c.bandit, c.atCounter);
        Day().isTutor = false;  // as in a running day
        TheQuests().DogKillBandit();
        EXPECT_FALSE(Body("Dogman")->activeSelf());
        EXPECT_FALSE(Day().isTutor);
        EXPECT_TRUE(Find("Canvas/Confirm")->activeSelf());
        // A key that is absent, and not merely 0, proves that the method left before writing
        // anything. The same holds for DogButton, which this test never sets.
        EXPECT_FALSE(SaveStore::HasKey("1NoteDay"));
        EXPECT_FALSE(SaveStore::HasKey("DogButton")) << "the dog's button is kept for Wolf";
    }
}

TEST_F(QuestsBanditTest, ShopComesBackAfterTheBeatenBanditsCharacterHasSpoken) {
    LoadWithBandit(2);
    Quests& q = TheQuests();
    q.KillBush();
    // Waits for the neighbour to finish speaking before it gives the counter back, so it can be
    // called while she is still typing.
    q.ResumeAfterBandit(Npc("Neighbour"));
    // Taken before the shop resumes, so the last check proves that a new customer arrived after
    // the bandit.
    const int before = Day().AmountClients;
    ASSERT_TRUE(WaitTyped("Neighbour"));
    StepSeconds(1.6);
    EXPECT_FALSE(Day().isTutor);
    EXPECT_FALSE(Day().BanditCustomer);
    EXPECT_TRUE(Find("Canvas/Confirm")->activeSelf());
    EXPECT_TRUE(WaitForArrival(before + 1));
}

TEST_F(QuestsBanditTest, GoDownBanditSendsTheObjectAwayHalfASecondAfterTheBanditHasSpoken) {
    LoadWithBandit(1);
    engine::GameObject* wolf = Body("Dogman");  // any object with a body
    // The half second is counted from the end of the bandit's typing. Waiting for that first makes
    // the two steps below fall at 0.4 and 0.6 seconds.
    ASSERT_TRUE(StepUntil([this] { return Controller().Current()->TypingDone(); }, 5));
    TheQuests().GoDownBandit(wolf);
    StepSeconds(0.4);
    EXPECT_NE(Gravity(wolf), Day().CustomerSpeed);
    StepSeconds(0.2);
    EXPECT_FLOAT_EQ(Gravity(wolf), Day().CustomerSpeed);
}

class QuestsPoliceTest : public QuestsTest {
protected:
    void LoadWithSuspectComing() {
        SaveStore::SetInt("Days", 9);
        // Loads with the police button already shown, as PropsFollowTheirStoreKeysAtSceneStart
        // checks.
        SaveStore::SetInt("Officer", 1);
        SaveStore::SetInt("Candy10", 1);
        daytest::DaySetup day;
        day.journalist = true;  // brings the suspect customer
        StoryScene s = Shop(day);
        // Writes the six slots straight into the day's data, with null for an empty one. The
        // officer must stay in slot 4, as in the base shop.
        s.DayLogic()["Npcquest"] = {"Story/Journalist", nullptr, nullptr, nullptr, "Story/Officer", nullptr};
        for (auto& o : s.scene["objects"])
            if (o["name"] == "Story")
                for (auto& ch : o["children"])
                    if (ch["name"] == "Officer") {
                        // Relies on the character script being the first component of the object.
                        // A component put ahead of it would receive these fields instead.
                        auto& npc = ch["components"][0];
                        // Phrases count from 0, so the effect fires on the second and last one,
                        // "Goodbye now.", which the test reaches with a single click.
                        npc["EffectPhraseID"] = 1;
                        npc["effect"] = json::array({Call("Story#Quests", "MentDoneQuest")});
                    }
        LoadStory(s);
    }
};

TEST_F(QuestsPoliceTest, PoliceTakeTheSuspectAwayAndTheDogButtonComes) {
    LoadWithSuspectComing();
    ASSERT_TRUE(Shown("MentButton"));
    Day().StartDay();
    ASSERT_TRUE(WaitForArrival(1));
    Customer* suspect = Day().Suspect;
    ASSERT_EQ(AtCounter(), suspect);
    // Kept now, because the check below needs the same order after the arrest has hidden it.
    engine::GameObject* goods = Day().ThatRandom;
    ASSERT_NE(goods, nullptr);

    TheQuests().PressMentButton();
    EXPECT_TRUE(Day().isTutor);
    EXPECT_FALSE(goods->activeSelf());
    EXPECT_FALSE(Find("Canvas/Confirm")->activeSelf());
    // Either form will do: the suspect has no box collider, or it is a trigger and so no longer
    // blocks other bodies.
    EXPECT_TRUE(suspect->gameObject().GetComponent<engine::BoxCollider2D>() == nullptr ||
                suspect->gameObject().GetComponent<engine::BoxCollider2D>()->isTrigger());
    // By now the suspect is gone and the officer is on his way up, with negative gravity. He
    // speaks within the next half second.
    StepSeconds(0.55);
    EXPECT_FALSE(suspect->gameObject().activeSelf());
    EXPECT_TRUE(Body("Officer")->activeSelf());
    EXPECT_FLOAT_EQ(Gravity(Body("Officer")), -Day().CustomerSpeed);
    StepSeconds(0.5);
    EXPECT_EQ(BubbleText("Officer"), "Hello there.");

    ASSERT_TRUE(WaitTyped("Officer"));
    ClickBubble("Officer");  // the last phrase ends the arrest
    EXPECT_FALSE(Shown("MentButton"));
    EXPECT_TRUE(Shown("DogButton"));
    EXPECT_EQ(SaveStore::GetInt("DogButton"), 1);
    // Typing must end again, since the click started the second phrase. At 2.5 seconds the bubble
    // is gone but the day is still paused while the officer leaves; by 3.9 he is hidden and the
    // shop is open.
    ASSERT_TRUE(WaitTyped("Officer"));
    StepSeconds(2.5);
    EXPECT_FALSE(Bubble("Officer")->activeSelf());
    EXPECT_TRUE(Day().isTutor);
    StepSeconds(1.4);
    EXPECT_FALSE(Body("Officer")->activeSelf());
    EXPECT_TRUE(Find("Canvas/Confirm")->activeSelf());
    EXPECT_FALSE(Day().isTutor);
    EXPECT_TRUE(WaitForArrival(2));
}

TEST_F(QuestsPoliceTest, PoliceButtonDoesNothingWithoutTheSuspectAtTheCounter) {
    LoadWithSuspectComing();
    Day().isTutor = false;  // as in a running day
    TheQuests().PressMentButton();  // nobody at the counter yet
    EXPECT_FALSE(Day().isTutor);
    // Longer than the 0.55 seconds in which the officer appears after a real arrest, so a late
    // start would be caught.
    StepSeconds(1.2);
    EXPECT_FALSE(Body("Officer")->activeSelf());
}

TEST_F(QuestsTest, BouquetSceneAndBackToShopping) {
    SaveStore::SetInt("Days", 8);
    StoryScene s = Shop();
    LoadStory(s);
    Day().StartDay();
    ASSERT_TRUE(WaitForArrival(1));
    // The customer is remembered because the scene hides him and must later bring back the same
    // one, not a new arrival.
    Customer* c = AtCounter();
    Quests& q = TheQuests();
    q.GiftBuket();
    EXPECT_TRUE(Day().isTutor);
    EXPECT_FALSE(c->gameObject().activeSelf());
    EXPECT_TRUE(Body("Baby")->activeSelf());
    // Called while the text is still being typed; the return to the shop waits for its end and
    // about two seconds more.
    q.BakToShoping(Npc("Baby"));
    ASSERT_TRUE(WaitTyped("Baby"));
    StepSeconds(2.1);
    EXPECT_FALSE(Day().isTutor);
    EXPECT_TRUE(c->gameObject().activeSelf());
    EXPECT_FALSE(Body("Baby")->activeSelf());
    EXPECT_TRUE(Find("Canvas/Confirm")->activeSelf());
}

TEST_F(QuestsTest, GoDownNpcSendsTheSpeakerAwayOnceItHasFinished) {
    SaveStore::SetInt("Days", 8);
    // Due today, so the cook is already visible and talking when the scene starts.
    SaveStore::SetInt("Cookdtc", 8);
    StoryScene s = Shop();
    // Replaces the slots set by Shop, which leave the cook out.
    s.Npcquest({"Journalist", "Cook", "", "", "Officer", ""});
    LoadStory(s);
    TheQuests().GoDownNPC(Npc("Cook"));
    ASSERT_TRUE(WaitTyped("Cook"));
    // The bubble stays for about a second after the last letter: still there at 0.9, gone at 1.1,
    // when the body has also begun to fall away.
    StepSeconds(0.9);
    EXPECT_TRUE(Bubble("Cook")->activeSelf());
    StepSeconds(0.2);
    EXPECT_FALSE(Bubble("Cook")->activeSelf());
    EXPECT_FLOAT_EQ(Gravity(Body("Cook")), Day().CustomerSpeed);
}

// The shipped day scene: the spy candy reaches a bandit on day 5 and the journalist comes on day 6.
class ShippedStoryTest : public cwtest::SceneFixture {
protected:
    // Does not clear the store, so opening day 6 after day 5 carries on with whatever day 5 saved.
    // It does overwrite the keys below, so a test that needs another value for one of them must
    // set it afterwards.
    void OpenDay(int days) {
        SaveStore::SetInt("Days", days);
        SaveStore::SetInt("Rated", 1);
        SaveStore::SetInt("RegularsVisits", 3);  // nobody else visits the free days
        SaveStore::SetInt("NeighbourVisits", 4);
        SaveStore::SetInt("CurrentProducer", 2);
        SaveStore::SetInt("TotalClients", 1);    // the first comer is a customer, not a bandit
        for (int i = 0; i < 16; ++i) SaveStore::SetInt("Candy" + std::to_string(i), 1);
        LoadContentScene("Day");
        // Lets the scene's start-up run before the test looks at props and bubbles.
        StepFrames(3);
    }
    DayLogic& Day() const { return *Get<DayLogic>("Day"); }
    // Stays null until a test creates it; it needs the loaded engine.
    std::unique_ptr<cwtest::InputDriver> input;
};

TEST_F(ShippedStoryTest, SpyCandyInABanditsSweetBringsTheJournalistTheNextDay) {
    OpenDay(5);
    ASSERT_TRUE(Find("StoryProps/SpyCandie")->activeSelf());
    EXPECT_TRUE(Find("Canvas/Story/Journal/Page/Arc0")->activeSelf());
    ASSERT_TRUE(StepUntil([this] { return Day().AmountClients >= 1; }, 10));
    ASSERT_NE(Day().ThatRandom, nullptr);

    // A bandit stands at the counter and the candy touches the sweet on the scales.
    Day().BanditCustomer = true;
    engine::Collision2D touch;
    touch.collider = Day().ThatRandom->GetComponent<engine::Collider2D>();
    ASSERT_NE(touch.collider, nullptr);
    // Calls the handler directly, which leaves dragging and physics to the next test.
    Get<SpyCandie>("StoryProps/SpyCandie")->OnCollisionEnter2D(touch);
    StepFrames(1);
    EXPECT_EQ(Find("StoryProps/SpyCandie"), nullptr);
    EXPECT_EQ(SaveStore::GetInt("SpyCandie"), 0);
    EXPECT_EQ(SaveStore::GetInt("Journalistdtc"), 6);
    EXPECT_EQ(SaveStore::GetInt("QuestSpy0"), 1);
    EXPECT_TRUE(Find("Canvas/Story/Journal/Page/Arc0/Note0/Box/Mark")->activeSelf());
    EXPECT_TRUE(Find("Canvas/Story/JournalButton/Badge")->activeSelf());

    // The visit now comes from the stored date alone. The badge lit by yesterday's tick must be
    // off again, since restoring a tick is not news.
    OpenDay(6);
    EXPECT_FALSE(Find("StoryProps/SpyCandie")->activeSelf());
    EXPECT_FALSE(Find("Canvas/Story/JournalButton/Badge")->activeSelf());
    auto* vera = Get<NPCGiveQuest>("Story/Journalist");
    ASSERT_TRUE(vera->NPC->activeSelf());
    EXPECT_EQ(Get<engine::Text>("Canvas/Story/BubbleJournalist/Text")->text(), vera->TextEN[0]);
    // The day waits for her: it does not start until her last phrase has been shown.
    EXPECT_FALSE(Day().DayStarted);

    engine::GameObject* bubble = Find("Canvas/Story/BubbleJournalist");
    // Starts at 1 because phrase 0 was on screen before any click. Typing must end before the
    // click, so that the click moves to the next phrase.
    for (std::size_t phrase = 1; phrase < vera->TextEN.size(); ++phrase) {
        ASSERT_TRUE(StepUntil([vera] { return !vera->isTyping; }, 10));
        ClickOn(bubble);
        EXPECT_EQ(Get<engine::Text>("Canvas/Story/BubbleJournalist/Text")->text(), vera->TextEN[phrase]);
    }
    EXPECT_EQ(SaveStore::GetInt("Journalist"), 1);  // her news quest runs: customers tell news
    EXPECT_TRUE(Find("Canvas/Story/Journal/Page/Arc1")->activeSelf());
    EXPECT_TRUE(Find("Canvas/Story/Journal/Page/Arc2")->activeSelf());
    // Her talk fills the following three days, one visitor each: 6 + 1, 6 + 2 and 6 + 3.
    EXPECT_EQ(SaveStore::GetInt("SauceSellerdtc"), 7);
    EXPECT_EQ(SaveStore::GetInt("Neighbourdtc"), 8);
    EXPECT_EQ(SaveStore::GetInt("Policedtc"), 9);
    EXPECT_TRUE(StepUntil([this] { return Day().DayStarted; }, 12));
}

TEST_F(ShippedStoryTest, SpyCandyDraggedOntoTheSweetOfABanditSlipsIn) {
    SaveStore::SetInt("Days", 5);
    SaveStore::SetInt("Rated", 1);
    SaveStore::SetInt("RegularsVisits", 3);
    SaveStore::SetInt("NeighbourVisits", 4);
    SaveStore::SetInt("CurrentProducer", 2);
    SaveStore::SetInt("TotalClients", 1);
    SaveStore::SetInt("Candy0", 1);
    LoadContentScene("Day");
    // Makes pointer presses find colliders in the world, which the candy needs because it is not a
    // UI element.
    engine->GetModule<engine::InputModule>()->SetWorldPicker(&engine::PickCollider);
    input = std::make_unique<cwtest::InputDriver>(*engine);
    ASSERT_TRUE(StepUntil([this] { return Day().AmountClients >= 1; }, 10));
    StepSeconds(1);  // the order comes to rest on the counter
    engine::GameObject* candy = Find("StoryProps/SpyCandie");
    engine::GameObject* sweet = Day().ThatRandom;
    auto screen = [](engine::GameObject* o) {
        const engine::Vec3 p = o->transform().position();
        return engine::Camera::main()->WorldToScreenPoint({p.x, p.y});
    };

    // No bandit at the counter: the candy only moves.
    input->Drag(screen(candy), screen(sweet), 12);
    StepFrames(5);
    ASSERT_NE(Find("StoryProps/SpyCandie"), nullptr);
    EXPECT_EQ(SaveStore::GetInt("SpyCandie"), 1);

    // Pulls the candy off the sweet first. The handler runs when a contact begins, so a candy
    // still lying there would give no new touch once the bandit is present.
    input->Drag(screen(candy), {screen(candy).x - 200, screen(candy).y}, 6);
    StepFrames(20);
    Day().BanditCustomer = true;  // as while a bandit waits at the counter
    input->Drag(screen(candy), screen(sweet), 12);
    StepFrames(5);
    EXPECT_EQ(Find("StoryProps/SpyCandie"), nullptr);
    EXPECT_EQ(SaveStore::GetInt("SpyCandie"), 0);
    EXPECT_EQ(SaveStore::GetInt("Journalistdtc"), 6);
}

TEST_F(ShippedStoryTest, VaseBeatsFlowerAndTheNeighbourSeesHimOffForGood) {
    SaveStore::SetInt("Vase", 1);
    SaveStore::SetInt("QuestWar", 1);
    // The rotation takes the next index, 1 + 1 = 2, which is the bandit object named Bush.
    SaveStore::SetInt("LastBandit", 1);  // Flower is next in the rotation
    OpenDay(8);
    // Must follow OpenDay, which stores 1 under the same key to keep bandits away.
    SaveStore::SetInt("TotalClients", 8);  // the first comer of the day is a bandit
    ASSERT_TRUE(Find("StoryProps/Vase")->activeSelf());
    auto* nina = Get<NPCGiveQuest>("Story/NeighbourVase");
    // Nothing is called by hand: the bandit's arrival with the vase in the shop is enough to bring
    // the neighbour.
    ASSERT_TRUE(StepUntil([nina] { return nina->NPC->activeSelf(); }, 10));

    EXPECT_FALSE(Find("Customers/Bush")->activeSelf());
    EXPECT_TRUE(Day().isTutor);
    EXPECT_EQ(Get<engine::Text>("Canvas/Story/BubbleNeighbourVase/Text")->text(), nina->TextEN[0]);
    EXPECT_EQ(SaveStore::GetInt("Bush"), 1);  // gone for good from the next day
    // The arc's key is QuestWar, so this is the tick of its note 2.
    EXPECT_EQ(SaveStore::GetInt("QuestWar2"), 1);
    EXPECT_FALSE(Find("StoryProps/Vase")->activeSelf());
    EXPECT_EQ(SaveStore::GetInt("Vase"), 0);

    ASSERT_TRUE(StepUntil([nina] { return !nina->isTyping; }, 10));
    ClickOn("Canvas/Story/BubbleNeighbourVase");
    EXPECT_EQ(Get<engine::Text>("Canvas/Story/BubbleNeighbourVase/Text")->text(), nina->TextEN[1]);
    // After her second and last phrase the day goes on by itself. The count reaching 1 with
    // BanditCustomer false shows that the beaten bandit was not counted as a served client and an
    // ordinary customer came next.
    ASSERT_TRUE(StepUntil([this] { return Day().AmountClients >= 1; }, 15));
    EXPECT_FALSE(Day().isTutor);
    EXPECT_FALSE(Day().BanditCustomer);
    EXPECT_NE(Day().CurrentCustomer(), nullptr);
}
