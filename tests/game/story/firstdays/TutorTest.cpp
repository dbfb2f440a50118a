/*
 * Plays the first day's lesson in the shipped scene with simulated clicks and drags, then checks
 * what later days keep of it. The phrase index T().i drives it all: 8 brings the test sweet, 9
 * waits for the first exercise, 13 waits for the check button and 18 sends the tutors away. The
 * helpers build on one another: AdvanceTo clicks through phrases, DoFirstExercise goes from 9 to
 * 10, and PlayToBigSweet loads the day and stops at 13. They only move forward, so a test has to
 * call them in the order of the lesson.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Typewriter.h"
#include "game/day/DayLogic.h"
#include "game/progress/SaveStore.h"
#include "game/scales/Drag.h"
#include "game/scales/Pot.h"
#include "game/scales/Scales.h"
#include "game/story/firstdays/Tutor.h"
#include "game/story/quests/NPCGiveQuest.h"
#include "tests/game/story/StoryDayFixture.h"
#include "tests/support/CaseName.h"

namespace {

// The two bubbles take turns: in these tests the even phrases 0, 2, 10 and 14 show on the first,
// and phrase 1 and the retry at 13 on the second.
const char* kBubble1 = "Tutor/Canvas/Buble1";
const char* kBubble2 = "Tutor/Canvas/Buble2";
const char* kCheck = "Tutor/Canvas/TutorBtn";

// The first day of the shipped scene: Grandma and Grandpa's lesson, played through the bubbles,
// the weights and the check button.
class TutorTest : public storytest::StoryDayFixture {
protected:
    Tutor& T() const { return *Get<Tutor>("Tutor"); }
    engine::Button& CheckButton() const { return *Get<engine::Button>(kCheck); }
    std::string Said(const char* bubble) const { return Get<engine::Text>(std::string(bubble) + "/Text")->text(); }

    void ClickShownBubble() { ClickOn(Find(kBubble1)->activeSelf() ? kBubble1 : kBubble2); }
    // Clicks the bubbles (a click on a typing phrase only completes it) until phrase `phrase`.
    bool AdvanceTo(int phrase) {
        // `i` is the index of the phrase being shown. One phrase can cost two clicks, one to
        // complete the typing and one to go on, hence the generous cap of 100, which also ends the
        // loop at a phrase that waits for an action.
        for (int k = 0; k < 100 && T().i < phrase; ++k) {
            ClickShownBubble();
            StepFrames(2);
        }
        // Equality, not "at least": called with 9 when the lesson is already at 10, this clicks
        // nothing and returns false.
        return T().i == phrase;
    }
    // The first exercise done by the player: the test sweet on the left pan, the 500 g weight on
    // the right.
    void DoFirstExercise() {
        // Works from any phrase up to 9, so a test may stop at 8 first and prepare the pans.
        ASSERT_TRUE(AdvanceTo(9));
        SweetOntoLeftPan();
        DragTo(Find("TutorWeights/gr500"), AbovePan(RightPot()));
        ASSERT_TRUE(StepUntil([this] { return T().i == 10; }, 5));
        // The phrase changes before the lesson has put its own weights and sweet away; this second
        // lets that finish.
        Settle(1);
    }
    void SweetOntoLeftPan() {
        Settle(1.5);
        // The sweet may already lie in the pan, placed there by the test or by its own fall, and
        // is then left alone. The waits on both sides let bodies come to rest before Holds is
        // asked.
        if (!LeftPot().Holds(T().TestCandy)) LiftTo(T().TestCandy, AbovePan(LeftPot()));
        Settle(1.5);
        ASSERT_TRUE(LeftPot().Holds(T().TestCandy));
    }
    // Up to phrase 13 with the big test sweet lying on the plate.
    void PlayToBigSweet() {
        LoadShippedDay(1);
        DoFirstExercise();
        ASSERT_TRUE(AdvanceTo(13));
        // Gives the new sweet time to drop and lie still before a test grabs it.
        Settle(1.5);
    }
    // Lifts a body out of a pan (over its rims) and lets it fall at the world point.
    void LiftTo(engine::GameObject* body, engine::Vec2 world) {
        // Moves up, then across, then lets go, so the body clears the rims. From y = 1 it rises to
        // 3.5; a target at y = 2 keeps the crossing at 3.5 and the body falls the rest, while a
        // target at y = 5 makes it climb to 5 on the way across.
        const engine::Vec3 at = body->transform().position();
        const engine::Vec2 up{at.x, at.y + 2.5f};
        input->PressAndMove(ScreenOf(body), ScreenOf(up), 6);
        const engine::Vec2 over{world.x, std::max(world.y, up.y)};
        input->PressAndMove(ScreenOf(up), ScreenOf(over), 6);
        input->Release(ScreenOf(over));
    }
    std::vector<engine::GameObject*> Bodies(const std::vector<int>& grams) const {
        std::vector<engine::GameObject*> out;
        for (int g : grams) out.push_back(Weight(g));
        return out;
    }
    // Gives an empty string when nothing was reported or the report has no result, so a comparison
    // fails with a readable message instead of dereferencing null.
    std::string LastWeighing() const {
        auto reports = Reported("weighing");
        if (reports.empty()) return "";
        const engine::AnalyticsValue* r = scalestest::Param(reports.back(), "result");
        return r ? std::get<std::string>(*r) : "";
    }
};

TEST_F(TutorTest, DayOneOpensWithTheLessonAndThePausedDay) {
    LoadShippedDay(1);
    EXPECT_TRUE(Find("Tutor")->activeSelf());
    EXPECT_TRUE(Find("TutorWeights")->activeSelf());
    // The lesson swaps in its own weights and check button, so the shop's weights and confirm
    // button have to be hidden meanwhile.
    EXPECT_FALSE(Find("Shop/Scales/Weights")->activeSelf());
    EXPECT_FALSE(Find("Canvas/ConfirmButton")->activeSelf());
    EXPECT_TRUE(Find(kCheck)->activeSelf());
    EXPECT_EQ(Said(kBubble1), T().TextEN[0]);
    EXPECT_TRUE(Day().isTutor);
    EXPECT_FALSE(Day().DayStarted);
}

TEST_F(TutorTest, AClickOnATypingPhraseOnlyCompletesIt) {
    LoadShippedDay(1);
    // Phrase 0 must be complete, or the first click would only finish it and phrase 1 would not
    // appear.
    ASSERT_TRUE(TypedOut(std::string(kBubble1) + "/Text"));
    ClickOn(kBubble1);
    StepFrames(2);
    ASSERT_EQ(T().i, 1);
    ASSERT_TRUE(Find(kBubble2)->activeSelf());
    ASSERT_FALSE(Find(kBubble1)->activeSelf());
    ASSERT_TRUE(Get<engine::Typewriter>(std::string(kBubble2) + "/Text")->isTyping());
    ClickOn(kBubble2);
    StepFrames(2);
    EXPECT_EQ(T().i, 1);
    EXPECT_FALSE(Get<engine::Typewriter>(std::string(kBubble2) + "/Text")->isTyping());
    EXPECT_EQ(Said(kBubble2), T().TextEN[1]);
    // The language is read for each phrase.
    SaveStore::SetInt("Language", 1);
    ClickOn(kBubble2);
    StepFrames(2);
    EXPECT_EQ(T().i, 2);
    EXPECT_EQ(Said(kBubble1), T().TextRU[2]);
}

TEST_F(TutorTest, PhraseEightPutsAHalfKiloTestSweetOnTheScales) {
    LoadShippedDay(1);
    ASSERT_TRUE(AdvanceTo(8));
    engine::GameObject* sweet = T().TestCandy;
    // The lesson works with a different object from the scene's "TestCandy", so tests take it from
    // T().TestCandy once phrase 8 is reached.
    ASSERT_NE(sweet, Find("TestCandy"));
    EXPECT_TRUE(sweet->activeSelf());
    EXPECT_EQ(sweet->transform().parent(), Day().CurrentScales()->Spawn);
    EXPECT_FLOAT_EQ(sweet->GetComponent<engine::Rigidbody2D>()->mass(), 0.5f);
    auto shapes = sweet->GetComponents<engine::PolygonCollider2D>();
    // One collider for each sweet size, in the order of SmallMediumBig; exactly one may be
    // enabled. The half-kilo sweet uses index 1, the big one later uses index 2.
    ASSERT_EQ(shapes.size(), 3u);
    EXPECT_FALSE(shapes[0]->enabled());
    EXPECT_TRUE(shapes[1]->enabled());
    EXPECT_FALSE(shapes[2]->enabled());
}

TEST_F(TutorTest, TheHalfKiloWeightOnTheLeftPanDoesNotEndTheFirstExercise) {
    LoadShippedDay(1);
    ASSERT_TRUE(AdvanceTo(9));
    engine::GameObject* gr500 = Find("TutorWeights/gr500");
    EXPECT_TRUE(Find("TutorDark")->activeSelf());
    EXPECT_NE(gr500->GetComponent<Drag>(), nullptr);
    // Both bubbles are locked during the exercise, so it cannot be skipped by clicking.
    EXPECT_FALSE(Get<engine::Button>(kBubble1)->interactable());
    EXPECT_FALSE(Get<engine::Button>(kBubble2)->interactable());

    DragTo(gr500, AbovePan(LeftPot()));
    Settle(4);
    // Proves that the weight did land in the left pan, so the unchanged phrase below is not just
    // the result of a missed drop.
    ASSERT_TRUE(LeftPot().Holds(gr500));
    EXPECT_EQ(T().i, 9);
    EXPECT_TRUE(Find("TutorDark")->activeSelf());
    EXPECT_FALSE(Find("Shop/Scales/Weights")->activeSelf());

    // Moved over to the right pan, against the sweet on the left, it does.
    SweetOntoLeftPan();
    // The weight now lies between the rims of a pan, so it is lifted over them rather than dragged
    // straight across.
    LiftTo(gr500, AbovePan(RightPot()));
    ASSERT_TRUE(StepUntil([this] { return T().i == 10; }, 5));
    EXPECT_FALSE(Find("TutorDark")->activeSelf());
    EXPECT_EQ(Said(kBubble1), T().TextEN[10]);
    Settle(1);
    EXPECT_FALSE(gr500->activeSelf());
    EXPECT_FALSE(Find("TutorWeights")->activeSelf());
    EXPECT_FALSE(T().TestCandy->activeSelf());
    EXPECT_TRUE(Find("Shop/Scales/Weights")->activeSelf());
    // The weight can be dragged only for the exercise: the Drag component present at phrase 9 is
    // gone afterwards.
    EXPECT_EQ(gr500->GetComponent<Drag>(), nullptr);
    EXPECT_TRUE(Get<engine::Button>(kBubble1)->interactable());
}

// "See how the pans are level?" is said only when they are: the test sweet on the left pan
// against the 500 g weight on the right, both pans at one height.
TEST_F(TutorTest, TheFirstExercisePraisesLevelPansOnlyWhenTheyAre) {
    LoadShippedDay(1);
    ASSERT_TRUE(AdvanceTo(9));
    engine::GameObject* sweet = T().TestCandy;
    engine::GameObject* gr500 = Find("TutorWeights/gr500");
    Settle(1.5);
    // the sweet taken off the scales to the counter, then the weight on the right pan
    LiftTo(sweet, AbovePan(LeftPot(), -4.5f));
    Settle(1.5);
    ASSERT_FALSE(LeftPot().Holds(sweet));
    DragTo(gr500, AbovePan(RightPot()));
    // A long wait on purpose, so that praise given late by mistake would still be caught.
    Settle(4);
    EXPECT_EQ(T().i, 9) << "praised level pans with the sweet off the scales";
    ASSERT_TRUE(RightPot().Holds(gr500)) << gr500->activeSelf();

    LiftTo(sweet, AbovePan(LeftPot()));
    ASSERT_TRUE(StepUntil([this] { return T().i == 10; }, 6));
    const ::Scales& s = *Day().CurrentScales();
    // Compared as soon as phrase 10 is seen, with no settling in between, so praise given while
    // the pans still swing fails.
    EXPECT_NEAR(s.Left->transform().position().y, s.Right->transform().position().y, 0.02f) << "pans not level when praised";
}

TEST_F(TutorTest, TheCheckButtonWaitsForTheTestSweetOnAPan) {
    PlayToBigSweet();
    engine::GameObject* sweet = T().TestCandy;
    ASSERT_TRUE(sweet->activeSelf());
    EXPECT_FLOAT_EQ(sweet->GetComponent<engine::Rigidbody2D>()->mass(), 1.25f);
    EXPECT_EQ(sweet->GetComponent<engine::SpriteRenderer>()->sprite, Day().SmallMediumBig[2]);
    EXPECT_TRUE(sweet->GetComponents<engine::PolygonCollider2D>()[2]->enabled());
    EXPECT_FALSE(CheckButton().interactable());
    // A click on the locked button must leave no trace: neither a new phrase nor a weighing
    // report.
    ClickOn(kCheck);
    StepFrames(2);
    EXPECT_EQ(T().i, 13);
    EXPECT_TRUE(Reported("weighing").empty());

    // The right pan is used here and the left one in the check cases: the button unlocks for
    // either.
    DragTo(sweet, AbovePan(RightPot()));
    Settle(1);
    ASSERT_TRUE(RightPot().Holds(sweet));
    EXPECT_TRUE(CheckButton().interactable());
    // Taken off again (onto the far side of the plate, clear of the pan), the button goes back to waiting.
    const engine::Vec3 spawn = Day().CurrentScales()->Spawn->position();
    LiftTo(sweet, {spawn.x + 0.4f, spawn.y});
    Settle(1);
    EXPECT_FALSE(CheckButton().interactable());
}

struct CheckCase {
    const char* name;
    // Weights for the right pan, against the 1250 g sweet on the left; an empty list leaves that
    // pan bare.
    std::vector<int> grams;
    bool passes;
};

class TutorCheckTest : public TutorTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(TutorCheckTest, OnlyABalanceOfTheBigSweetPasses) {
    const CheckCase c = GetParam();
    PlayToBigSweet();
    engine::GameObject* sweet = T().TestCandy;
    PutOnPan({sweet}, LeftPot());
    if (!c.grams.empty()) PutOnPan(Bodies(c.grams), RightPot());
    ASSERT_TRUE(LeftPot().Holds(sweet));
    ClickOn(kCheck);
    StepFrames(2);
    if (c.passes) {
        EXPECT_EQ(T().i, 14);
        EXPECT_EQ(Said(kBubble1), T().TextEN[14]);
        EXPECT_TRUE(Find(kBubble1)->activeSelf());
        EXPECT_FALSE(sweet->activeSelf());
        EXPECT_TRUE(Find("Canvas/ConfirmButton")->activeSelf());
        EXPECT_FALSE(Find(kCheck)->activeSelf());
        EXPECT_FLOAT_EQ(Day().DuringDayMoney, 50);
        EXPECT_EQ(LastWeighing(), "win");
        EXPECT_TRUE(Get<engine::Button>(kBubble1)->interactable());
    } else {
        // A failed check keeps the index at 13 and shows phrase 19 instead. That one lies beyond
        // 18, where the lesson ends, so clicking through does not reach it.
        EXPECT_EQ(T().i, 13);
        EXPECT_TRUE(Find(kBubble2)->activeSelf());
        EXPECT_FALSE(Find(kBubble1)->activeSelf());
        EXPECT_EQ(Said(kBubble2), T().TextEN[19]);
        EXPECT_TRUE(sweet->activeSelf());
        EXPECT_TRUE(Find(kCheck)->activeSelf());
        EXPECT_FALSE(Find("Canvas/ConfirmButton")->activeSelf());
        EXPECT_FLOAT_EQ(Day().DuringDayMoney, 0);
        EXPECT_EQ(LastWeighing(), "lose");
    }
}

// The sweet weighs 1250 g. 1000 + 250 and 1000 + 200 + 50 both match it, so the total counts and
// not the choice of weights; 1200 and 1300 miss by one 50 g step on either side.
INSTANTIATE_TEST_SUITE_P(Totals, TutorCheckTest,
                         ::testing::Values(CheckCase{"TheWeightsTheLessonAsksFor", {1000, 250}, true},
                                           CheckCase{"AnyExactTotal", {1000, 200, 50}, true},
                                           CheckCase{"FiftyGramsShort", {1000, 200}, false},
                                           CheckCase{"FiftyGramsOver", {1000, 250, 50}, false},
                                           CheckCase{"NothingAgainstIt", {}, false}),
                         cwtest::CaseName{});

TEST_F(TutorTest, AFailedCheckCanBeCorrectedAndPressedAgain) {
    PlayToBigSweet();
    engine::GameObject* sweet = T().TestCandy;
    PutOnPan({sweet}, LeftPot());
    PutOnPan(Bodies({1000}), RightPot());
    // Slowed down so that the phrase is still typing after the missing weight has been placed,
    // which takes game time; the assertion below confirms it.
    Get<engine::Typewriter>(std::string(kBubble2) + "/Text")->speed = 4;  // a long retry phrase
    ClickOn(kCheck);
    StepFrames(2);
    ASSERT_EQ(T().i, 13);
    // Corrected and pressed again while the retry phrase still types: the lesson goes on to 14.
    PutOnPan(Bodies({250}), RightPot());
    ASSERT_TRUE(Get<engine::Typewriter>(std::string(kBubble2) + "/Text")->isTyping());
    ClickOn(kCheck);
    StepFrames(2);
    EXPECT_EQ(T().i, 14);
    EXPECT_EQ(Said(kBubble1), T().TextEN[14]);
    // Each press reports its own weighing: first the lost one, then the win.
    EXPECT_EQ(Reported("weighing").size(), 2u);
    EXPECT_EQ(LastWeighing(), "win");
}

TEST_F(TutorTest, TheShippedLessonPlayedThroughEndsWithTheTutorsLeavingAndTheDayStarting) {
    LoadShippedDay(1);
    ASSERT_TRUE(AdvanceTo(8));
    // Placed early, at phrase 8, so DoFirstExercise finds the sweet in the pan and leaves it
    // there.
    PutOnPan({T().TestCandy}, LeftPot());
    DoFirstExercise();
    ASSERT_TRUE(AdvanceTo(13));
    Settle(1.5);
    PutOnPan({T().TestCandy}, LeftPot());
    const std::vector<engine::GameObject*> counterWeights = Bodies({1000, 250});
    std::vector<engine::Vec3> shelf;
    // The resting places are noted before the weights move, to be compared at the end of the test.
    for (engine::GameObject* w : counterWeights) shelf.push_back(w->transform().position());
    PutOnPan(counterWeights, RightPot());
    ClickOn(kCheck);
    StepFrames(2);
    ASSERT_EQ(T().i, 14);
    // Phrase 18 shows no bubble: reaching it starts the tutors' leaving, and the day waits until
    // they are gone.
    ASSERT_TRUE(AdvanceTo(18));
    EXPECT_FALSE(Find(kBubble1)->activeSelf());
    EXPECT_FALSE(Find(kBubble2)->activeSelf());
    EXPECT_FLOAT_EQ(Get<engine::Rigidbody2D>("Tutor")->gravityScale(), 4.5f);
    EXPECT_FALSE(Day().DayStarted);
    StepSeconds(1.6);
    EXPECT_FALSE(Find("Tutor")->activeSelf());
    EXPECT_TRUE(Day().DayStarted);
    EXPECT_FALSE(Day().isTutor);
    // Grandpa comes back on day 5 to explain the spy candy.
    EXPECT_EQ(SaveStore::GetInt("Grandpadtc"), 5);
    // The first customer comes and the 50 coins are still the day's.
    ASSERT_TRUE(StepUntil([this] { return Day().AmountClients >= 1; }, 15));
    EXPECT_FLOAT_EQ(Day().DuringDayMoney, 50);
    // The lesson's weights are back on their shelf: the scales wait empty.
    EXPECT_FLOAT_EQ(LeftPot().Weight, 0);
    EXPECT_FLOAT_EQ(RightPot().Weight, 0);
    EXPECT_TRUE(RightPot().objects.empty());
    for (std::size_t k = 0; k < counterWeights.size(); ++k) {
        // A loose tolerance, since the weights are physical bodies and need not come to rest
        // exactly where they stood.
        EXPECT_NEAR(counterWeights[k]->transform().position().x, shelf[k].x, 0.6f) << counterWeights[k]->name;
        EXPECT_NEAR(counterWeights[k]->transform().position().y, shelf[k].y, 0.6f) << counterWeights[k]->name;
    }
}

TEST_F(TutorTest, GrandpaExplainsTheSpyCandyOnDayFiveAndStartsTheDay) {
    // The same value that the finished lesson leaves in the save, so this test picks up where day
    // one ends without playing it.
    SaveStore::SetInt("Grandpadtc", 5);
    LoadShippedDay(5);
    auto* grandpa = Get<NPCGiveQuest>("Story/Grandpa");
    ASSERT_TRUE(grandpa->NPC->activeSelf());
    EXPECT_TRUE(Find("StoryProps/SpyCandie")->activeSelf());
    EXPECT_EQ(Said("Canvas/Story/BubbleGrandpa"), grandpa->TextEN[0]);
    EXPECT_FALSE(Day().DayStarted);
    for (int k = 0; k < 40 && !Day().DayStarted; ++k) {
        // The bubble may be hidden between phrases or after the last one, so it is clicked only
        // while shown.
        if (Find("Canvas/Story/BubbleGrandpa")->activeSelf()) ClickOn("Canvas/Story/BubbleGrandpa");
        StepSeconds(0.5);
    }
    // The index ends one past the last phrase, which means that all of them were said before the
    // day began.
    EXPECT_EQ(grandpa->I(), static_cast<int>(grandpa->TextEN.size()));
    EXPECT_TRUE(Day().DayStarted);
}

TEST_F(TutorTest, OtherDaysHaveNoLesson) {
    // Each pass loads a fresh day and expects the reverse of day one's setup; the streamed number
    // tells which day failed.
    for (int days : {2, 3, 5}) {
        LoadShippedDay(days);
        EXPECT_FALSE(Find("Tutor")->activeSelf()) << days;
        EXPECT_FALSE(Find("TutorWeights")->activeSelf()) << days;
        EXPECT_TRUE(Find("Shop/Scales/Weights")->activeSelf()) << days;
        EXPECT_TRUE(Find("Canvas/ConfirmButton")->activeSelf()) << days;
    }
}

}  // namespace
