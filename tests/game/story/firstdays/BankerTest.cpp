/*
 * Plays the banker's visit with simulated clicks and stepped time, first on a small day built in
 * JSON, then on the shipped days 2 and 4. LoadBankerDay writes the save before it loads the scene,
 * and ToTheQuestion clicks the speech up to the question, where the tests split into the No and
 * the Yes answer. No has to end with the banker gone and the day started; Yes has to end with the
 * shop closed and the menu scene open, the saved day number unchanged. Progress is read from the
 * banker's index `i`, the shown text, the button locks and SaveStore.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Typewriter.h"
#include "game/day/DayLogic.h"
#include "game/progress/SaveStore.h"
#include "game/story/firstdays/BankirStartDay.h"
#include "game/story/quests/Quests.h"
#include "tests/game/day/DayFixture.h"
#include "tests/game/story/StoryDayFixture.h"
#include "tests/support/HitCounter.h"

using nlohmann::json;

namespace {

// Indexes 0 to 4 are the speech; the reply to Yes sits at 5, past kEnd, so clicking through the
// speech does not reach it. Both languages need the same order, since one index picks from either
// list.
const std::vector<std::string> kEN = {"P0", "P1", "P2 question?", "P3", "P4 bye", "YES reply"};
// These begin with the Cyrillic letter, which looks like the Latin P but compares unequal; the
// language test relies on that.
const std::vector<std::string> kRU = {"Р0", "Р1", "Р2 вопрос?", "Р3", "Р4 пока", "ДА ответ"};
constexpr int kQuestion = 2;
constexpr int kEnd = 4;

// A small day with a banker on day 2: six phrases, the question at 2, the last before leaving at 4.
class BankerTest : public daytest::DayFixture {
protected:
    // The save values go in first, so the day number is already 2 when the scene's objects start.
    // References such as "Banker" are plain names here, and the objects they name are added
    // further down, before LoadScene.
    void LoadBankerDay() {
        SaveStore::SetInt("Days", 2);
        SaveStore::SetInt("Rated", 1);
        json scene = SceneJson({});
        for (auto& o : scene["objects"])
            if (o["name"] == "Day") {
                // Written into components[0], so the day's own component has to stay first on that
                // object in the fixture's scene.
                o["components"][0]["bankirSecondDay"] = "Banker";
                o["components"][0]["Quests"] = "Story";
            }
        auto button = [](const std::string& name, double x) {
            return json{{"name", name}, {"rect", {{"anchor", {x, 0.2}}, {"size", {200, 100}}}},
                        {"components", json::array({{{"type", "Image"}}, {{"type", "Button"}}})}};
        };
        // The bubble itself is the button, while its child carries both Text and Typewriter;
        // Said() and Typing() reach that child by path, so renaming either node breaks them.
        json bubble = {{"name", "Bubble"}, {"rect", {{"anchor", {0.3, 0.7}}, {"size", {500, 200}}}},
                       {"components", json::array({{{"type", "Image"}}, {{"type", "Button"}}})},
                       {"children", json::array({{{"name", "Text"}, {"rect", {{"stretch", true}}},
                                                  {"components", json::array({{{"type", "Text"}}, {{"type", "Typewriter"}, {"speed", 30}}})}}})}};
        json answers = {{"name", "Answers"}, {"active", false}, {"rect", {{"stretch", true}}},
                        {"children", json::array({button("Yes", 0.3), button("No", 0.7)})}};
        // The order of Sprites matters: the tests expect index 0 after Yes and index 2 after No,
        // and the face starts on the picture of index 1 so that either change shows. `_npcCome`
        // calls Hit on the counter, which lets a test count arrivals.
        json banker = {{"type", "BankirStartDay"}, {"TextRU", kRU}, {"TextEN", kEN}, {"Face", "Banker/Face"},
                       {"Sprites", json::array({"day/bankir_face0", "day/bankir_face1", "day/bankir_face2"})},
                       {"QuestionPhrase", kQuestion}, {"EndPhrase", kEnd}, {"DayLogic", "Day"},
                       {"Buble", "Banker/Canvas/Bubble"}, {"Answers", "Banker/Canvas/Answers"},
                       {"text", "Banker/Canvas/Bubble/Text"}, {"Bankir", "Banker"},
                       {"_npcCome", json::array({{{"target", "Story#HitCounter"}, {"method", "Hit"}}})}};
        // He starts inactive, so finding him active after loading proves that the day brought him
        // in. Zero gravity keeps him in place until he leaves.
        scene["objects"].push_back(
            {{"name", "Banker"}, {"active", false},
             {"components", json::array({banker, {{"type", "Rigidbody2D"}, {"gravityScale", 0}}})},
             {"children", json::array({{{"name", "Face"}, {"components", json::array({{{"type", "SpriteRenderer"}, {"sprite", "day/bankir_face1"}}})}},
                                       {{"name", "Canvas"}, {"rect", {{"stretch", true}}}, {"components", json::array({{{"type", "Canvas"}, {"sortingOrder", 5}}})},
                                        {"children", json::array({bubble, answers})}}})}});
        scene["objects"].push_back({{"name", "Story"},
                                    {"components", json::array({{{"type", "Quests"}, {"MS", "Day"}, {"DayLogic", "Day"}, {"ClosedShop", "Story/ClosedShop"}},
                                                                {{"type", "HitCounter"}}})},
                                    {"children", json::array({{{"name", "ClosedShop"}, {"active", false}}})}});
        LoadScene(scene.dump());
        // The tests read the first phrase and the arrival count right after this, so the start-up
        // work has to be done within these two frames.
        StepFrames(2);
    }
    BankirStartDay& Banker() const { return *Get<BankirStartDay>("Banker"); }
    std::string BlackState() const { return Get<engine::Animator>("Canvas/Black")->currentState(); }
    std::string Said() const { return Get<engine::Text>("Banker/Canvas/Bubble/Text")->text(); }
    bool Typing() const { return Get<engine::Typewriter>("Banker/Canvas/Bubble/Text")->isTyping(); }
    // A fatal assertion in a helper ends only the helper, not the test that called it.
    void WaitTyped() { ASSERT_TRUE(StepUntil([this] { return !Typing(); }, 5)); }
    // Clicks the bubble through to the question, each phrase typed out first.
    void ToTheQuestion() {
        // `i` is the index of the next phrase, one past the one shown. With P0 shown it is 1; two
        // clicks bring P1 and P2 and make it 3, which is above kQuestion and ends the loop. The
        // cap of 10 stops a stuck speech from looping forever.
        for (int k = 0; k < 10 && Banker().i <= kQuestion; ++k) {
            WaitTyped();
            ClickOn("Banker/Canvas/Bubble");
        }
    }
    engine::Sprite* FaceShown() const { return Get<engine::SpriteRenderer>("Banker/Face")->sprite; }
};

TEST_F(BankerTest, SpeaksOnDayTwoUpToTheQuestionAndThenWaitsForAnAnswer) {
    LoadBankerDay();
    EXPECT_TRUE(Find("Banker")->activeSelf());
    EXPECT_EQ(Said(), "P0");
    EXPECT_EQ(Get<HitCounter>("Story")->hits, 1);
    ToTheQuestion();
    EXPECT_EQ(Said(), "P2 question?");
    EXPECT_TRUE(Find("Banker/Canvas/Answers")->activeSelf());
    EXPECT_FALSE(Get<engine::Button>("Banker/Canvas/Bubble")->interactable());
    // With the question typed out, the click below can be swallowed only by the lock, not by the
    // typewriter.
    WaitTyped();
    ClickOn("Banker/Canvas/Bubble");
    StepFrames(2);
    EXPECT_EQ(Banker().i, kQuestion + 1);  // the locked bubble says nothing more
    // Still one hit: the event belongs to his arrival and does not repeat with each phrase.
    EXPECT_EQ(Get<HitCounter>("Story")->hits, 1);
    EXPECT_FALSE(Day().DayStarted);
}

TEST_F(BankerTest, NoWhileTheQuestionTypesCompletesItAndTheSpeechGoesOnToHisLeaving) {
    LoadBankerDay();
    ToTheQuestion();
    // ToTheQuestion returns straight after its last click, so the question is still typing;
    // without that the No click would not test the completion.
    ASSERT_TRUE(Typing());
    ClickOn("Banker/Canvas/Answers/No");
    EXPECT_FALSE(Typing());
    EXPECT_EQ(Said(), "P2 question?");
    EXPECT_EQ(Banker().i, kQuestion + 1);
    EXPECT_FALSE(Find("Banker/Canvas/Answers")->activeSelf());
    EXPECT_EQ(FaceShown(), Banker().Sprites[2]);
    EXPECT_TRUE(Get<engine::Button>("Banker/Canvas/Bubble")->interactable());
    ClickOn("Banker/Canvas/Bubble");
    EXPECT_EQ(Said(), "P3");
    WaitTyped();
    ClickOn("Banker/Canvas/Bubble");
    EXPECT_EQ(Said(), "P4 bye");
    // The last phrase locks the bubble, and from here his leaving runs on time alone.
    EXPECT_FALSE(Get<engine::Button>("Banker/Canvas/Bubble")->interactable());
    WaitTyped();
    // The two steps bracket the delay after the typed phrase: nothing at 1.4 seconds, the day
    // started by 1.6.
    StepSeconds(1.4);
    EXPECT_FALSE(Day().DayStarted);
    StepSeconds(0.2);
    EXPECT_TRUE(Day().DayStarted);
    EXPECT_FALSE(Find("Banker/Canvas/Bubble")->activeSelf());
    // Gravity, zero until now, is what carries him off, at the customers' speed.
    EXPECT_FLOAT_EQ(Get<engine::Rigidbody2D>("Banker")->gravityScale(), Day().CustomerSpeed);
    EXPECT_EQ(Get<engine::Button>("Banker/Canvas/Bubble")->onClick.listenerCount(), 0);
    StepSeconds(2.1);
    EXPECT_FALSE(Find("Banker")->activeSelf());
    EXPECT_FALSE(Find("Story/ClosedShop")->activeSelf());
    EXPECT_EQ(SaveStore::GetInt("Days"), 2);
}

TEST_F(BankerTest, YesSaysTheLastPhraseAndHalfASecondAfterItClosesTheShopOnTheSameDay) {
    LoadBankerDay();
    ToTheQuestion();
    WaitTyped();
    ClickOn("Banker/Canvas/Answers/Yes");
    EXPECT_EQ(Said(), "YES reply");
    EXPECT_EQ(FaceShown(), Banker().Sprites[0]);
    EXPECT_FALSE(Find("Banker/Canvas/Answers")->activeSelf());
    EXPECT_FALSE(Get<engine::Button>("Banker/Canvas/Bubble")->interactable());
    ASSERT_TRUE(Typing());
    // A baseline: the black screen must not be in this state yet, or the later check would prove
    // nothing.
    ASSERT_NE(BlackState(), "In");
    WaitTyped();
    // Brackets the half second counted from the end of typing: no fade at 0.4, fade by 0.6.
    StepSeconds(0.4);
    EXPECT_NE(BlackState(), "In");
    StepSeconds(0.2);
    EXPECT_EQ(BlackState(), "In");  // the screen goes black
    EXPECT_FALSE(Find("Story/ClosedShop")->activeSelf());
    StepSeconds(1.0);
    EXPECT_TRUE(Find("Story/ClosedShop")->activeSelf());
    // The closed shop is shown in the same scene first; the menu replaces it only during the next
    // wait.
    EXPECT_EQ(engine->scene().name(), "Test");
    StepSeconds(5.2);
    EXPECT_EQ(engine->scene().name(), "emptymenu");
    EXPECT_EQ(SaveStore::GetInt("Days"), 2);
}

TEST_F(BankerTest, TheLanguageIsReadForEachPhrase) {
    LoadBankerDay();
    EXPECT_EQ(Said(), "P0");
    // Changed in the middle of the speech: P0 was said in English, and the next click must give
    // index 1 of the Russian list, so a language stored at load would fail here.
    SaveStore::SetInt("Language", 1);
    WaitTyped();
    ClickOn("Banker/Canvas/Bubble");
    EXPECT_EQ(Said(), "Р1");
}

class ShippedBankerTest : public storytest::StoryDayFixture {};

TEST_F(ShippedBankerTest, NoToTheDayTwoBankerLetsTheDayStart) {
    LoadShippedDay(2);
    const std::string bubble = "Customers/BankirSecondDay/Canvas/Bubble";
    auto* banker = Get<BankirStartDay>("Customers/BankirSecondDay");
    ASSERT_TRUE(banker->gameObject().activeSelf());
    EXPECT_FALSE(Find("Customers/BankirFourDay")->activeSelf());
    EXPECT_EQ(Get<engine::Text>(bubble + "/Text")->text(), banker->TextEN[0]);
    // Typing is not waited for, so a phrase may take two clicks, one to complete it and one to go
    // on; the cap of 40 leaves room for that. The loop ends once the answers show.
    for (int k = 0; k < 40 && !Find("Customers/BankirSecondDay/Canvas/Answers")->activeSelf(); ++k) {
        ClickOn(bubble);
        StepFrames(2);
    }
    ASSERT_TRUE(Find("Customers/BankirSecondDay/Canvas/Answers")->activeSelf());
    // Expected texts come from the component itself, so rewording the shipped phrases does not
    // break the test.
    EXPECT_EQ(Get<engine::Text>(bubble + "/Text")->text(), banker->TextEN[banker->QuestionPhrase]);
    ClickOn("Customers/BankirSecondDay/Canvas/Answers/No");
    // `i` runs one ahead, so passing EndPhrase means that the last phrase is on the bubble.
    for (int k = 0; k < 40 && banker->i <= banker->EndPhrase; ++k) {
        ClickOn(bubble);
        StepFrames(2);
    }
    EXPECT_EQ(Get<engine::Text>(bubble + "/Text")->text(), banker->TextEN[banker->EndPhrase]);
    ASSERT_TRUE(StepUntil([this] { return Day().DayStarted; }, 10));
    EXPECT_FALSE(Day().isTutor);
    ASSERT_TRUE(StepUntil([&] { return !banker->gameObject().activeSelf(); }, 3));
    ASSERT_TRUE(StepUntil([this] { return Day().AmountClients >= 1; }, 15));
    EXPECT_EQ(SaveStore::GetInt("Days"), 2);
}

TEST_F(ShippedBankerTest, YesToTheDayFourBankerClosesTheShopAndTheMenuOpensOnTheSameDay) {
    LoadShippedDay(4);
    const std::string bubble = "Customers/BankirFourDay/Canvas/Bubble";
    auto* banker = Get<BankirStartDay>("Customers/BankirFourDay");
    ASSERT_TRUE(banker->gameObject().activeSelf());
    for (int k = 0; k < 40 && !Find("Customers/BankirFourDay/Canvas/Answers")->activeSelf(); ++k) {
        ClickOn(bubble);
        StepFrames(2);
    }
    ClickOn("Customers/BankirFourDay/Canvas/Answers/Yes");
    // The shipped list follows the same layout as kEN, with the reply to Yes as its last element.
    EXPECT_EQ(Get<engine::Text>(bubble + "/Text")->text(), banker->TextEN.back());
    ASSERT_TRUE(StepUntil([this] { return Find("Canvas/Story/ClosedShop")->activeSelf(); }, 10));
    EXPECT_FALSE(Day().DayStarted);
    ASSERT_TRUE(StepUntil([this] { return engine->scene().name() == "emptymenu"; }, 8));
    EXPECT_EQ(SaveStore::GetInt("Days"), 4);
}

}  // namespace
