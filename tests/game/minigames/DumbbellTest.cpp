// The athlete's dumbbell lifted with the finger: a lift counts on the way up by the needed height
// from where the last count (or the lowering) left it, the giver cheers at the key counts and the
// last lift completes the quest once.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Camera.h"
#include "game/minigames/small/Dumbbell.h"
#include "game/progress/SaveStore.h"
#include "game/story/quests/NPCGiveQuest.h"
#include "tests/support/HitCounter.h"
#include "tests/support/InputDriver.h"
#include "tests/support/SceneFixture.h"

using namespace engine;

namespace {

// A dumbbell resting on a floor whose top is at y = -2, the giver with five phrases (the last two
// cheers and the end), lifts needed 5 of 1.2 units, cheers at 2 and 4.
const char* kScene = R"({"objects": [
  {"name": "Camera", "transform": {"position": [0, 0, -10]}, "components": [{"type": "Camera", "orthographicSize": 5}]},
  {"name": "Floor", "transform": {"position": [0, -2.5]}, "components": [{"type": "BoxCollider2D", "size": [20, 1]}]},
  {"name": "Done", "components": [{"type": "HitCounter"}]},
  {"name": "Giver", "components": [{"type": "NPCGiveQuest", "ID": "Lifter",
     "TextRU": ["п0", "п1", "Два!", "Четыре!", "Пять!"], "TextEN": ["p0", "p1", "Two!", "Four!", "Five!"],
     "Buble": "Canvas/Bubble", "text": "Canvas/Bubble/Text"}]},
  {"name": "Dumbbell", "transform": {"position": [0, -1.7]},
   "components": [{"type": "Rigidbody2D", "mass": 1.5}, {"type": "BoxCollider2D", "size": [1.6, 0.6]}, {"type": "Drag"},
     {"type": "Dumbbell", "_questGiver": "Giver#NPCGiveQuest", "_liftsAmountLabel": "Canvas/Lifts", "_drag": "Dumbbell#Drag",
      "_needLiftsAmount": 5, "_neededDelta": 1.2, "_keyValues": [2, 4], "_transitionPhrase": 4,
      "QuestCompleted": [{"target": "Done#HitCounter", "method": "Hit"}]}]},
  {"name": "Canvas", "rect": {"stretch": true}, "components": [{"type": "Canvas"}], "children": [
    {"name": "Bubble", "active": false, "rect": {"size": [400, 120]}, "components": [{"type": "Image"}, {"type": "Button"}],
     "children": [{"name": "Text", "rect": {"size": [380, 100]}, "components": [{"type": "Text", "raycastTarget": false}]}]},
    {"name": "Lifts", "rect": {"anchoredPosition": [0, 200], "size": [200, 60]}, "components": [{"type": "Text"}]}]}]})";

class DumbbellTest : public cwtest::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        SaveStore::SetInt("Days", 1);  // not the giver's day: it speaks only when told
        LoadScene(kScene);
        StepSeconds(0.5);
        // The giver has told the task (phrases 0 and 1) before the lifting starts.
        giver()->NextPhrase();
        giver()->NextPhrase();
        Get<Dumbbell>("Dumbbell")->Activate();
        StepFrames(2);
        input = std::make_unique<cwtest::InputDriver>(*engine);
        const Vec3 p = Find("Dumbbell")->transform().position();
        at = {p.x, p.y};
        input->Press(Screen(at));
    }
    Vec2 Screen(Vec2 world) const { return Camera::main()->WorldToScreenPoint(world); }
    // Moves the held dumbbell by dy in one pointer move, then two frames.
    void MoveBy(float dy) {
        at = {at.x, at.y + dy};
        input->Move(Screen(at));
        input->Frame(2);
    }
    int Lifts() const { return Get<Dumbbell>("Dumbbell")->liftsAmount(); }
    NPCGiveQuest* giver() const { return Get<NPCGiveQuest>("Giver"); }
    int Done() const { return Get<HitCounter>("Done")->hits; }

    std::unique_ptr<cwtest::InputDriver> input;
    Vec2 at{};
};

TEST_F(DumbbellTest, ALiftCountsOnTheWayUpAndTheNextOnlyAfterLoweringByAsMuch) {
    MoveBy(1.0f);  // not high enough
    EXPECT_EQ(Lifts(), 0);
    MoveBy(0.3f);  // 1.3 above where it lay
    EXPECT_EQ(Lifts(), 1);
    EXPECT_EQ(Shown("Canvas/Lifts"), "1");
    MoveBy(1.5f);  // higher still without lowering: no second lift
    EXPECT_EQ(Lifts(), 1);
    MoveBy(-1.0f);  // down and up again, never the needed height below where it counted
    MoveBy(1.2f);
    MoveBy(-2.5f);  // 0.8 below it
    MoveBy(1.3f);
    EXPECT_EQ(Lifts(), 1);
    MoveBy(-1.75f);  // 1.25 below where it counted: lowered
    EXPECT_EQ(Lifts(), 1);
    MoveBy(1.25f);
    EXPECT_EQ(Lifts(), 2);
}

TEST_F(DumbbellTest, TheGiverCheersAtTheKeyCountsAndTheFifthLiftEndsTheQuestOnce) {
    const struct { int lifts; const char* says; int done; } steps[] = {
        {1, "p1", 0}, {2, "Two!", 0}, {3, "Two!", 0}, {4, "Four!", 0}, {5, "Five!", 1}, {5, "Five!", 1}, {5, "Five!", 1}};
    for (const auto& s : steps) {
        MoveBy(1.3f);
        MoveBy(-1.3f);
        EXPECT_EQ(Lifts(), s.lifts);
        EXPECT_EQ(Shown("Canvas/Bubble/Text"), s.says) << "after lift " << s.lifts;
        EXPECT_EQ(Done(), s.done) << "after lift " << s.lifts;
    }
    EXPECT_EQ(Shown("Canvas/Lifts"), "5");
    input->Release(Screen(at));
    StepSeconds(1);
    EXPECT_EQ(Done(), 1);
}

}  // namespace
