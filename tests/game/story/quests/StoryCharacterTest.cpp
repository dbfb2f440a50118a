/*
 * Drives story characters through small scenes built in code and checks what they say, when they
 * leave and what they save. A test first writes the save values the characters depend on, then
 * loads the scene, then clicks the bubble or calls the character directly while stepping time.
 * Effects and quest events are wired to LogCall entries, so their order can be read back from the
 * shared Logged() list. The fixtures supply an English-speaking Ann and an Eva whose texts depend
 * on a goal, and the tests at the end cover delayed events and chapter breaks.
 */
#include <gtest/gtest.h>

#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Analytics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/day/DayLogic.h"
#include "game/progress/SaveStore.h"
#include "game/story/quests/ChapterBreaker.h"
#include "game/story/quests/DelayedEvent.h"
#include "game/story/quests/NPCGiveQuest.h"
#include "game/story/quests/NPCGiveVariableQuest.h"
#include "tests/game/story/StoryFixture.h"

using nlohmann::json;
using storytest::Character;
using storytest::LogCall;
using storytest::Logged;
using storytest::StoryScene;

namespace {

// Three phrases give a first, a middle and a last one, so the last index is 2 and leaving can be
// told apart from merely moving on.
const std::vector<std::string> kThree = {"First, hello.", "Second one.", "Third and last."};

// Name and id are the same, so "Ann" serves as object name, as the save key of the quest state and
// as the prefix of the schedule key "Anndtc".
Character Ann() {
    Character c;
    c.name = "Ann";
    c.id = "Ann";
    c.en = kThree;
    return c;
}

}  // namespace

class StoryCharacterTest : public storytest::StoryFixture {
protected:
    // Ann is due today (day 5) and alone in the schedule.
    void LoadWithAnn(Character ann = Ann(), int days = 5) {
        // Both values must be saved before LoadStory, because whether Ann appears is already
        // settled when the scene has loaded. Equal numbers make her due: Days 5 with Anndtc 5.
        SaveStore::SetInt("Days", days);
        SaveStore::SetInt(ann.id + "dtc", days);
        StoryScene s;
        s.AddCharacter(ann);
        s.Npcquest({ann.name, "", "", "", "", ""});
        LoadStory(s);
    }
    // Tells standing from walking off: the scale is 0 while the character talks and
    // Day().CustomerSpeed once it leaves.
    float Gravity(const std::string& name) const { return Body(name)->GetComponent<engine::Rigidbody2D>()->gravityScale(); }
};

// Walks the whole visit: a click during typing only completes the phrase, a click after typing
// moves to the next one, and after the last phrase the character leaves on its own, without a
// further click.
TEST_F(StoryCharacterTest, ThreePhrasesClickedThroughThenLeavesAndStartsTheDay) {
    LoadWithAnn();
    NPCGiveQuest* ann = Npc("Ann");
    ASSERT_TRUE(Body("Ann")->activeSelf());
    ASSERT_TRUE(Bubble("Ann")->activeSelf());
    EXPECT_EQ(BubbleText("Ann"), kThree[0]);
    // The text already holds the whole phrase while isTyping is true, so typing shows in the
    // number of visible characters and not in the string. The first click below relies on typing
    // still being under way.
    ASSERT_TRUE(ann->isTyping);
    EXPECT_FALSE(Day().DayStarted);

    ClickBubble("Ann");  // completes the phrase being typed
    EXPECT_FALSE(ann->isTyping);
    EXPECT_EQ(BubbleText("Ann"), kThree[0]);
    // -1 lifts the limit on visible characters, so the phrase is shown in full.
    EXPECT_EQ(Get<engine::Text>("Canvas/BubbleAnn/Text")->maxVisibleCharacters, -1);

    ClickBubble("Ann");
    EXPECT_EQ(BubbleText("Ann"), kThree[1]);
    ASSERT_TRUE(WaitTyped("Ann"));
    ClickBubble("Ann");
    EXPECT_EQ(BubbleText("Ann"), kThree[2]);
    ASSERT_TRUE(WaitTyped("Ann"));

    // Brackets the pause after the last phrase: nothing has changed 1.35 s after typing ended, and
    // by 1.65 s the day has started, the bubble is closed and Ann is moving.
    StepSeconds(1.35);
    EXPECT_FALSE(Day().DayStarted);
    EXPECT_TRUE(Bubble("Ann")->activeSelf());
    EXPECT_FLOAT_EQ(Gravity("Ann"), 0);
    StepSeconds(0.3);
    EXPECT_TRUE(Day().DayStarted);
    EXPECT_FALSE(Bubble("Ann")->activeSelf());
    EXPECT_FLOAT_EQ(Gravity("Ann"), Day().CustomerSpeed);
    EXPECT_TRUE(Body("Ann")->activeSelf());

    // Brackets the walk off in the same way: the body is still active 1.8 s after the previous
    // check and gone by 2.1 s.
    StepSeconds(1.8);
    EXPECT_TRUE(Body("Ann")->activeSelf());
    StepSeconds(0.3);
    EXPECT_FALSE(Body("Ann")->activeSelf());

    // Everything is said: a further call changes nothing.
    ann->NextPhrase();
    EXPECT_EQ(BubbleText("Ann"), kThree[2]);
    EXPECT_FALSE(Bubble("Ann")->activeSelf());
    // I() is the index of the phrase to come, so after phrase 2 it rests at 3, one past the last
    // index.
    EXPECT_EQ(ann->I(), 3);
}

TEST_F(StoryCharacterTest, ClicksOnTheBubbleAfterItHasGoneDoNothing) {
    LoadWithAnn();
    // The first two clicks bring phrases 1 and 2, and the third lands on the last phrase when
    // nothing is left to say. It must not keep the bubble from closing within the 1.7 s below.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(WaitTyped("Ann"));
        ClickBubble("Ann");
    }
    ASSERT_TRUE(WaitTyped("Ann"));
    StepSeconds(1.7);
    ASSERT_FALSE(Bubble("Ann")->activeSelf());
    // With no listener left, a late click has nothing to call.
    EXPECT_EQ(Get<engine::Button>("Canvas/BubbleAnn")->onClick.listenerCount(), 0);
}

TEST_F(StoryCharacterTest, NotDueTodayStaysHidden) {
    // A due day that has passed counts as not due: 5 is earlier than 6, yet Ann stays hidden and
    // I() stays 0, so no phrase was spoken.
    SaveStore::SetInt("Days", 6);
    SaveStore::SetInt("Anndtc", 5);
    StoryScene s;
    s.AddCharacter(Ann());
    s.Npcquest({"Ann", "", "", "", "", ""});
    LoadStory(s);
    EXPECT_FALSE(Body("Ann")->activeSelf());
    EXPECT_FALSE(Bubble("Ann")->activeSelf());
    EXPECT_EQ(Npc("Ann")->I(), 0);
}

// On a shared phrase the order is effect2, effect1, effect. An id of -1 matches no phrase: in the
// last case effect1 never fires, while effect2 and effect both come on phrase 1. The expected
// lists are cumulative, so phrase 2 of that case repeats the list of phrase 1.
TEST_F(StoryCharacterTest, EffectsFireInOrderOnTheirPhrases) {
    struct Case {
        int id, id1, id2;
        std::vector<std::vector<std::string>> afterPhrase;  // the log after phrases 0, 1, 2
    } cases[] = {
        {2, 2, -1, {{}, {}, {"effect1", "effect"}}},
        {2, 2, 2, {{}, {}, {"effect2", "effect1", "effect"}}},
        {0, 1, 2, {{"effect"}, {"effect", "effect1"}, {"effect", "effect1", "effect2"}}},
        {1, -1, 1, {{}, {"effect2", "effect"}, {"effect2", "effect"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " " << c.id1 << " " << c.id2);
        // The log outlives a scene load, so without clearing it entries of the previous case would
        // count in this one.
        Logged().clear();
        Character ann = Ann();
        ann.effectPhraseID = c.id;
        ann.effectPhraseID1 = c.id1;
        ann.effectPhraseID2 = c.id2;
        ann.effect = json::array({LogCall("effect")});
        ann.effect1 = json::array({LogCall("effect1")});
        ann.effect2 = json::array({LogCall("effect2")});
        LoadWithAnn(ann);
        // Phrase 0 is spoken by the load itself, so its effects are due before any click.
        EXPECT_EQ(Logged(), c.afterPhrase[0]);
        for (int phrase = 1; phrase < 3; ++phrase) {
            // Without this wait the click would only complete the phrase being typed, and the loop
            // would fall one phrase behind.
            ASSERT_TRUE(WaitTyped("Ann"));
            ClickBubble("Ann");
            EXPECT_EQ(Logged(), c.afterPhrase[phrase]) << "phrase " << phrase;
        }
    }
}

// With all three ids set to 1, a click onto phrase 1 would log effect2 as well; reaching it by
// NextPhrase(1) logs only effect1 and effect.
TEST_F(StoryCharacterTest, JumpToAPhraseFiresItsEffectsButNotEffect2AndCancelsLeaving) {
    Character ann = Ann();
    ann.effectPhraseID = 1;
    ann.effectPhraseID1 = 1;
    ann.effectPhraseID2 = 1;
    ann.effect = json::array({LogCall("effect")});
    ann.effect1 = json::array({LogCall("effect1")});
    ann.effect2 = json::array({LogCall("effect2")});
    LoadWithAnn(ann);
    NPCGiveQuest* npc = Npc("Ann");
    npc->NextPhrase(2);  // the last phrase: leaving starts
    ASSERT_TRUE(WaitTyped("Ann"));
    // 1.0 s is still inside the pause before the character walks off, so the jump meets a leaving
    // that has begun but has not yet started the day.
    StepSeconds(1.0);
    npc->NextPhrase(1);  // a jump back cancels the leaving under way
    EXPECT_EQ(BubbleText("Ann"), kThree[1]);
    EXPECT_EQ(Logged(), (std::vector<std::string>{"effect1", "effect"}));
    // A jump also moves the running index: after phrase 1 the next one is 2.
    EXPECT_EQ(npc->I(), 2);
    // Together with the 1.0 s above this makes 4 s since the last phrase was typed, longer than
    // the 3.75 s within which the first test sees the character gone. A leaving that was not
    // cancelled would show here.
    StepSeconds(3);
    EXPECT_FALSE(Day().DayStarted);
    EXPECT_TRUE(Body("Ann")->activeSelf());
}

TEST_F(StoryCharacterTest, QuestStartsOnceAndAgainAfterItFinished) {
    auto recording = std::make_unique<engine::RecordingAnalytics>();
    // The raw pointer is taken before std::move hands ownership to the engine, and it is used only
    // while the engine keeps the recorder.
    engine::RecordingAnalytics* analytics = recording.get();
    engine->SetAnalytics(std::move(recording), nullptr);
    Character ann = Ann();
    ann.onQuestActive = json::array({LogCall("active")});
    LoadWithAnn(ann, 7);
    NPCGiveQuest* npc = Npc("Ann");
    auto count = [analytics](const std::string& name) {
        int n = 0;
        for (auto& e : analytics->events) n += e.first == name;
        return n;
    };

    // The saved state goes from unset to 1 while running, 2 when finished, and 1 again on a
    // restart. The second call finds the quest running and adds neither an event nor an "active"
    // entry.
    npc->StartQuest();
    npc->StartQuest();
    EXPECT_EQ(SaveStore::GetInt("Ann"), 1);
    EXPECT_EQ(count("quest_start"), 1);
    EXPECT_EQ(Logged(), std::vector<std::string>{"active"});
    EXPECT_TRUE(npc->isQuestStarted());

    npc->FinishQuest();
    EXPECT_EQ(SaveStore::GetInt("Ann"), 2);
    EXPECT_EQ(count("quest_finish"), 1);
    npc->StartQuest();
    EXPECT_EQ(SaveStore::GetInt("Ann"), 1);
    EXPECT_EQ(count("quest_start"), 2);
    EXPECT_EQ(Logged().size(), 2u);

    const auto& last = analytics->events.back();
    EXPECT_EQ(last.first, "quest_start");
    // The parameters are checked by position, day before quest_id, and std::get throws if a value
    // has another type.
    ASSERT_EQ(last.second.size(), 2u);
    EXPECT_EQ(last.second[0].first, "day");
    EXPECT_EQ(std::get<int>(last.second[0].second), 7);
    EXPECT_EQ(last.second[1].first, "quest_id");
    EXPECT_EQ(std::get<std::string>(last.second[1].second), "Ann");
}

// A saved state of 1 fires onQuestActive during the load, without StartQuest being called, so
// listeners are attached again in each new scene. State 2, a finished quest, fires nothing.
TEST_F(StoryCharacterTest, RunningQuestReattachesAtEverySceneStart) {
    SaveStore::SetInt("Ann", 1);
    Character ann = Ann();
    ann.onQuestActive = json::array({LogCall("active")});
    LoadWithAnn(ann, 9);
    EXPECT_EQ(Logged(), std::vector<std::string>{"active"});
    SaveStore::SetInt("Ann", 2);
    Logged().clear();
    LoadWithAnn(ann, 10);
    EXPECT_TRUE(Logged().empty());
}

TEST_F(StoryCharacterTest, SchedulingAndTextReplacement) {
    LoadWithAnn(Ann(), 8);
    NPCGiveQuest* npc = Npc("Ann");
    // The offset counts from the current day: 8 + 3 = 11, saved under id + "dtc".
    npc->NextDayComing(3);
    EXPECT_EQ(SaveStore::GetInt("Anndtc"), 11);
    EXPECT_EQ(npc->DayToCome(), 11);
    // Russian texts come first, English second. Two phrases make the last index 1, and I() of 1
    // means the next phrase to come is the second.
    npc->ReplaceText({"а", "б"}, {"a", "b"});
    EXPECT_EQ(npc->LastIndex(), 1);
    EXPECT_EQ(npc->I(), 1);
    npc->TextEN.push_back("c");
    // Adding to TextEN directly does not go through ReplaceText, so the last index has to be
    // brought up to date by hand: three phrases, index 2.
    npc->SetLastIndex();
    EXPECT_EQ(npc->LastIndex(), 2);
    // Types a text that belongs to neither phrase list.
    npc->TextTyping("typed");
    EXPECT_EQ(BubbleText("Ann"), "typed");
    EXPECT_TRUE(npc->isTyping);
}

TEST_F(StoryCharacterTest, RussianPhrasesUnderLanguageOne) {
    // The language must be saved before the load, since phrase 0 is chosen and shown during it.
    SaveStore::SetInt("Language", 1);
    LoadWithAnn();
    EXPECT_EQ(BubbleText("Ann"), kThree[0] + " (ru)");
}

// Hide takes the click listener off at once, but the current phrase is still typed out and the
// bubble closes after the usual pause. Unlike a normal goodbye, DayStarted stays false to the end.
TEST_F(StoryCharacterTest, HideSendsTheCharacterAwayWithoutStartingTheDay) {
    LoadWithAnn();
    Npc("Ann")->Hide();
    EXPECT_EQ(Get<engine::Button>("Canvas/BubbleAnn")->onClick.listenerCount(), 0);
    ASSERT_TRUE(WaitTyped("Ann"));
    StepSeconds(1.6);
    EXPECT_FALSE(Bubble("Ann")->activeSelf());
    EXPECT_FLOAT_EQ(Gravity("Ann"), Day().CustomerSpeed);
    StepSeconds(2.1);
    EXPECT_FALSE(Body("Ann")->activeSelf());
    EXPECT_FALSE(Day().DayStarted);
}

class VariableQuestTest : public StoryCharacterTest {
protected:
    // Loads Eva, whose goal is done or not at scene start. Two correct phrases against three
    // incorrect ones let LastIndex() show which set was taken: 1 or 2. effectPhraseID 1 puts the
    // effects on the second phrase, so one click reaches them.
    void LoadVariable(bool goalDone) {
        SaveStore::SetInt("TestCookieDone", goalDone ? 1 : 0);
        SaveStore::SetInt("Days", 5);
        SaveStore::SetInt("Evadtc", 5);
        Character eva;
        eva.name = "Eva";
        eva.id = "Eva";
        eva.type = "NPCGiveVariableQuest";
        eva.effectPhraseID = 1;
        eva.effect = json::array({LogCall("effect")});
        // The goal is addressed as object name, "#", component type, and so must match the root
        // object added below.
        eva.extra = {{"_questGoalComponent", "Goal#SpecialCookie"},
                     {"_correctTextEN", {"You did it!", "Here is a reward."}},
                     {"_correctTextRU", {"Получилось!", "Вот награда."}},
                     {"_correctEffect", json::array({LogCall("correct")})},
                     {"_incorrectTextEN", {"Not yet?", "Try again.", "Tomorrow then."}},
                     {"_incorrectTextRU", {"Ещё нет?", "Попробуйте снова.", "Тогда завтра."}},
                     {"_incorrectEffect", json::array({LogCall("incorrect")})}};
        StoryScene s;
        // _name is the save key the goal reads, so it must equal the "TestCookieDone" written
        // above, or goalDone would have no influence.
        s.AddRoot({{"name", "Goal"}, {"components", json::array({{{"type", "SpecialCookie"}, {"_name", "TestCookieDone"}}})}});
        s.AddCharacter(eva);
        s.Npcquest({"Eva", "", "", "", "", ""});
        LoadStory(s);
    }
};

TEST_F(VariableQuestTest, GoalDoneAtSceneStartSpeaksTheCorrectTextsAndFiresTheCorrectEffect) {
    LoadVariable(true);
    EXPECT_EQ(BubbleText("Eva"), "You did it!");
    EXPECT_EQ(Npc("Eva")->LastIndex(), 1);
    ASSERT_TRUE(WaitTyped("Eva"));
    ClickBubble("Eva");
    EXPECT_EQ(BubbleText("Eva"), "Here is a reward.");
    // The common effect comes first, then the one belonging to the chosen texts.
    EXPECT_EQ(Logged(), (std::vector<std::string>{"effect", "correct"}));
}

TEST_F(VariableQuestTest, GoalNotDoneSpeaksTheOtherTexts) {
    LoadVariable(false);
    EXPECT_EQ(BubbleText("Eva"), "Not yet?");
    EXPECT_EQ(Npc("Eva")->LastIndex(), 2);
    ASSERT_TRUE(WaitTyped("Eva"));
    ClickBubble("Eva");
    EXPECT_EQ(Logged(), (std::vector<std::string>{"effect", "incorrect"}));
    // Npc() hands out the base type, and IsCorrect belongs to the derived class. The answer is
    // saved under id + "IsCorrect".
    auto* eva = dynamic_cast<NPCGiveVariableQuest*>(Npc("Eva"));
    ASSERT_NE(eva, nullptr);
    eva->IsCorrect(true);
    EXPECT_EQ(SaveStore::GetInt("EvaIsCorrect"), 1);
}

// A goal of a type that cannot be done does not stop the scene from loading; it is the type's
// validators that report it, naming the offending component.
TEST_F(VariableQuestTest, GoalThatIsNotDoneableIsReported) {
    StoryScene s;
    Character eva;
    eva.name = "Eva";
    eva.id = "Eva";
    eva.type = "NPCGiveVariableQuest";
    eva.en = {"x"};
    eva.extra = {{"_questGoalComponent", "Goal#Image"}};
    s.AddRoot({{"name", "Goal"}, {"components", json::array({{{"type", "Image"}}})}});
    s.AddCharacter(eva);
    LoadStory(s);
    const engine::TypeInfo* info = engine::TypeRegistry::Get().Find<NPCGiveVariableQuest>();
    ASSERT_NE(info, nullptr);
    engine::ValidationReport report;
    // Validators take an untyped pointer, so it must be made from the exact registered type. A
    // base pointer turned into void* could hold a different address.
    for (auto& v : info->validators) v(static_cast<const void*>(dynamic_cast<NPCGiveVariableQuest*>(Npc("Eva"))), report);
    ASSERT_EQ(report.problems.size(), 1u);
    EXPECT_NE(report.problems[0].find("Image must to implement IDoneable"), std::string::npos) << report.problems[0];
}

TEST_F(StoryCharacterTest, DelayedEventsWaitEachOnTheirOwn) {
    StoryScene s;
    s.AddRoot({{"name", "Later"},
               {"components", json::array({{{"type", "DelayedEvent"}, {"_delay", 1.0}, {"_event", json::array({LogCall("fired")})}}})}});
    LoadStory(s);
    auto* later = Get<DelayedEvent>("Later");
    // Each call keeps its own 1.0 s timer: the first is due at 1.0 s, the second, made at 0.5 s,
    // at 1.5 s. The checks fall at 1.1 s and 1.6 s. Had the second call restarted the first,
    // nothing would have fired by 1.1 s.
    later->Invoke();
    StepSeconds(0.5);
    later->Invoke();
    StepSeconds(0.6);
    EXPECT_EQ(Logged().size(), 1u);
    StepSeconds(0.5);
    EXPECT_EQ(Logged().size(), 2u);
}

TEST_F(StoryCharacterTest, ChapterBreakBringsTheNextChapterTomorrow) {
    SaveStore::SetInt("Days", 12);
    StoryScene s;
    s.AddCharacter(Ann());
    s.AddRoot({{"name", "Break"}, {"components", json::array({{{"type", "ChapterBreaker"}, {"_nextChapter", "Story/Ann"}}})}});
    LoadStory(s);
    Get<ChapterBreaker>("Break")->Break();
    // The next chapter's character is scheduled for the day after the current one: 12 + 1 = 13.
    EXPECT_EQ(SaveStore::GetInt("Anndtc"), 13);
}
