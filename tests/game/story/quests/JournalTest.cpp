/*
 * Exercises the quest journal in small scenes built in code: arcs that appear and get ticked, the
 * blinking sign, counter labels, and the components that tick an arc from outside. A test that
 * depends on earlier progress writes SaveStore before loading, since the arcs take their state
 * from it at scene start, and then compares stored keys with active objects. In the test journal
 * the key TestArcN holds whether arc N is shown, and the same key with a note index appended holds
 * that note's tick, so TestArc01 is note 1 of arc 0. The listener in
 * OneQuestArc::OnQuestLogChanged is shared by the whole class, so it has to be renewed from scene
 * to scene.
 */
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/minigames/evidence/Spawner.h"
#include "game/progress/SaveStore.h"
#include "game/settings/SwitchLanguge.h"
#include "game/story/quests/InvestigationQuest.h"
#include "game/story/quests/JournalQuest.h"
#include "game/story/quests/OneQuestArc.h"
#include "game/story/quests/QuestPresenter.h"
#include "tests/game/story/StoryFixture.h"

using nlohmann::json;
using storytest::LogCall;
using storytest::Logged;
using storytest::StoryScene;

class JournalTest : public storytest::StoryFixture {
protected:
    // Reads the object's own flag and not its parents', so a mark can be checked under an arc that
    // is itself hidden. The path must exist, because the result of Find is dereferenced unchecked.
    bool Shown(const std::string& path) const { return Find(path)->activeSelf(); }
    OneQuestArc& Arc(int i) const { return *Get<OneQuestArc>("Journal/Arc" + std::to_string(i)); }
    void LoadJournal(StoryScene s = StoryScene()) {
        // One number per arc gives its count of notes: arc 0 has Note0 and Note1, the others just
        // Note0.
        s.AddJournal({2, 1, 1, 1});
        LoadStory(s);
    }
};

// The text is cut at the first colon, then a colon and the bare number follow: "a:b:c" with 7
// gives "a:7". A source without a colon gains one, and the space after an old colon is dropped.
TEST(QuestPresenterLabel, CounterTextKeepsWhatComesBeforeTheFirstColon) {
    struct Case {
        std::string source;
        int value;
        std::string shown;
    } cases[] = {{"Leaflets: 20", 12, "Leaflets:12"}, {"Gifts", 3, "Gifts:3"},         {"a:b:c", 7, "a:7"},
                 {"", 0, ":0"},                       {"Осталось: 5", -1, "Осталось:-1"}, {":9", 4, ":4"}};
    for (const Case& c : cases) EXPECT_EQ(QuestPresenter::GetAmountString(c.source, c.value), c.shown) << c.source;
}

TEST_F(JournalTest, ArcShowsHidesAndStoresItsKey) {
    LoadJournal();
    OneQuestArc& arc = Arc(1);
    EXPECT_FALSE(arc.Active());
    EXPECT_FALSE(Shown("Journal/Arc1"));
    arc.Active(true);
    EXPECT_EQ(SaveStore::GetInt("TestArc1"), 1);
    EXPECT_TRUE(Shown("Journal/Arc1"));
    EXPECT_TRUE(Shown("Journal/Arc1/Title"));
    EXPECT_TRUE(Shown("Journal/Arc1/Note0"));
    arc.Active(false);
    EXPECT_EQ(SaveStore::GetInt("TestArc1"), 0);
    EXPECT_FALSE(Shown("Journal/Arc1/Title"));
}

TEST_F(JournalTest, TickingASubQuestMarksItAndLeavesTheArcKey) {
    LoadJournal();
    Arc(0).DoneQuest(1);
    EXPECT_TRUE(Shown("Journal/Arc0/Note1/Box/Mark"));
    EXPECT_FALSE(Shown("Journal/Arc0/Note0/Box/Mark"));
    EXPECT_EQ(SaveStore::GetInt("TestArc01"), 1);
    // HasKey tells an unwritten key from a stored 0, which GetInt would report alike.
    EXPECT_FALSE(SaveStore::HasKey("TestArc00"));
    EXPECT_EQ(SaveStore::GetInt("TestArc0"), 0);
}

TEST_F(JournalTest, SceneStartRestoresMarksAndShownArcs) {
    SaveStore::SetInt("TestArc0", 1);
    SaveStore::SetInt("TestArc01", 1);
    LoadJournal();
    EXPECT_TRUE(Shown("Journal/Arc0"));
    EXPECT_TRUE(Shown("Journal/Arc0/Note1/Box/Mark"));
    EXPECT_FALSE(Shown("Journal/Arc0/Note0/Box/Mark"));
    EXPECT_FALSE(Shown("Journal/Arc2"));
}

TEST_F(JournalTest, RestoringDoesNotBlinkButALaterTickDoes) {
    SaveStore::SetInt("TestArc0", 1);
    SaveStore::SetInt("TestArc00", 1);
    LoadJournal();
    // Gives the journal time to attach its listener, so a blink caused by restoring would show
    // here and the tick below has someone to reach.
    StepFrames(3);
    EXPECT_FALSE(Shown("Journal/Blinking"));
    Arc(2).DoneQuest(0);
    EXPECT_TRUE(Shown("Journal/Blinking"));
}

TEST_F(JournalTest, ShowingAnArcBlinksTooAndAnEarlierSceneIsNeverCalled) {
    LoadJournal();
    StepFrames(3);
    Arc(3).Active(true);
    EXPECT_TRUE(Shown("Journal/Blinking"));
    // The next day: the new journal starts without a listener of the old one.
    LoadJournal();
    EXPECT_FALSE(Shown("Journal/Blinking"));
    // The callback is static and outlives the scene. If the old journal's listener stayed in it, a
    // change made while the new scene starts would call into destroyed objects.
    EXPECT_FALSE(static_cast<bool>(OneQuestArc::OnQuestLogChanged));
    StepFrames(3);
    EXPECT_TRUE(static_cast<bool>(OneQuestArc::OnQuestLogChanged));
}

TEST_F(JournalTest, CounterLabelsInBothLanguagesAndOnTheShownText) {
    StoryScene s;
    s.AddRoot({{"name", "Counter"},
               {"rect", {{"size", {300, 60}}}},
               {"components", json::array({{{"type", "Text"}},
                                           {{"type", "SwitchLanguge"}, {"EnglishVer", "News left: 5"}, {"RussianVer", "Новостей: 5"}},
                                           {{"type", "QuestPresenter"}, {"_switchLanguge", "Counter"}, {"_label", "Counter"}}})}});
    LoadJournal(s);
    auto* p = Get<QuestPresenter>("Counter");
    auto* label = Get<engine::Text>("Counter");
    EXPECT_EQ(label->text(), "News left: 5");
    // Rewrites both language strings, not just the visible one, so a later change of language
    // keeps the count.
    p->Initialize(3);
    EXPECT_EQ(Get<SwitchLanguge>("Counter")->RussianVer, "Новостей:3");
    EXPECT_EQ(Get<SwitchLanguge>("Counter")->EnglishVer, "News left:3");
    EXPECT_EQ(label->text(), "News left:3");
    p->ChangeAmountLabel(2);
    EXPECT_EQ(label->text(), "News left:2");
    // Switching the object off and on makes the presenter ask this callback for the current
    // number, which replaces the 2 set before.
    p->Refreshed = [] { return 9; };
    Find("Counter")->SetActive(false);
    Find("Counter")->SetActive(true);
    EXPECT_EQ(label->text(), "News left:9");
}

TEST_F(JournalTest, SwitchLangugeShowsRussianOnlyForTheFlagOne) {
    for (int language : {0, 1, 2}) {
        SaveStore::SetInt("Language", language);
        StoryScene s;
        s.AddRoot({{"name", "Label"},
                   {"rect", {{"size", {300, 60}}}},
                   {"components", json::array({{{"type", "Text"}}, {{"type", "SwitchLanguge"}, {"EnglishVer", "Hi"}, {"RussianVer", "Привет"}}})}});
        LoadStory(s);
        // The flag is read as everywhere else: 1 Russian, anything else English.
        EXPECT_EQ(Get<engine::Text>("Label")->text(), language == 1 ? "Привет" : "Hi") << language;
    }
}

TEST_F(JournalTest, InvestigationTicksItsArcWhenTheEvidenceIsFound) {
    StoryScene s;
    s.AddRoot({{"name", "Search"}, {"components", json::array({{{"type", "EvidenceMinigame::Spawner"}}})}});
    s.AddRoot({{"name", "Investigation"},
               {"components", json::array({{{"type", "InvestigationQuest"}, {"_spawner", "Search"}, {"_quest", "Journal/Arc1#OneQuestArc"},
                                            {"_evidenceFound", json::array({LogCall("found")})}}})}});
    LoadJournal(s);
    auto* spawner = Get<EvidenceMinigame::Spawner>("Search");
    spawner->OnEvidenceFound();  // not yet activated
    EXPECT_TRUE(Logged().empty());
    Get<InvestigationQuest>("Investigation")->Activate();
    EXPECT_EQ(SaveStore::GetInt("InvestigationDay"), 1);
    spawner->OnEvidenceFound();
    EXPECT_EQ(Logged(), std::vector<std::string>{"found"});
    // Arc 1, note 0, not an arc ten.
    EXPECT_EQ(SaveStore::GetInt("TestArc10"), 1);
    EXPECT_TRUE(Shown("Journal/Arc1/Note0/Box/Mark"));
}

TEST_F(JournalTest, CookieArcIsTickedWhenItsCookieIsDone) {
    for (int done : {0, 1}) {
        // Both passes share one store, so it is emptied to keep the tick of one from deciding the
        // other.
        SaveStore::DeleteAll();
        SaveStore::SetInt("BlackCookie", done);
        StoryScene s;
        s.AddRoot({{"name", "Cookie"}, {"components", json::array({{{"type", "SpecialCookie"}, {"_name", "BlackCookie"}}})}});
        s.AddRoot({{"name", "Activator"},
                   {"components", json::array({{{"type", "CookieQuestArcActivator"}, {"_quest", "Cookie"}, {"_questPresenter", "Journal/Arc2#OneQuestArc"}}})}});
        LoadJournal(s);
        EXPECT_EQ(SaveStore::GetInt("TestArc20"), done) << done;
        EXPECT_EQ(Shown("Journal/Arc2/Note0/Box/Mark"), done == 1) << done;
    }
}
