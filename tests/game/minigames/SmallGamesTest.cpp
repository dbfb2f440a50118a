/*
 * Plays three small games, the nails, the coconut and the casket, in minimal scenes written as
 * JSON, with the pointer doing what a player would. Game events are wired to HitCounter objects,
 * so a test learns how often an event fired by reading their hits. The nail tests share one scene,
 * in which taps and a falling weight add to the same stored count; that count has to be saved
 * before the scene loads if a test wants to start from it. Time passes only when a test steps it,
 * so the waits between actions let movements, fades and delays finish.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/minigames/small/Casket.h"
#include "game/minigames/small/Coconut.h"
#include "game/minigames/small/NailTrigger.h"
#include "game/minigames/small/WoodWithNails.h"
#include "game/progress/SaveStore.h"
#include "tests/support/HitCounter.h"
#include "tests/support/InputDriver.h"
#include "tests/support/SceneFixture.h"

using namespace engine;

namespace {

// A board with one nail whose head top is at y = 0.1 (local y 0 out, -0.4 in), the trigger above
// it, and a draggable weight lying on the floor to the left.
std::string NailScene(int needed) {
    // The text is cut in two to insert the number of nails. The heights depend on each other: the
    // trigger spans y 0.4 to 2.0, clear of the nail's top at 0.1, and the weight, 0.8 high, rests
    // with its centre at -1.6 on the floor's top at -2.
    return R"({"objects": [
      {"name": "Camera", "transform": {"position": [0, 0, -10]}, "components": [{"type": "Camera", "orthographicSize": 5}]},
      {"name": "Floor", "transform": {"position": [0, -2.5]}, "components": [{"type": "BoxCollider2D", "size": [20, 1]}]},
      {"name": "Done", "components": [{"type": "HitCounter"}]},
      {"name": "Board", "components": [
        {"type": "WoodWithNails", "NeededAmount": )" + std::to_string(needed) + R"(, "TopYPos": 0, "BottomYPos": -0.4,
         "Nail": "Board/Nail", "AmountLeftText": "Canvas/Left",
         "OnQuestComplete": [{"target": "Done#HitCounter", "method": "Hit"}]}],
       "children": [
        {"name": "Nail", "components": [{"type": "BoxCollider2D", "size": [0.6, 0.2]},
                                         {"type": "Nail", "_woodWithNails": "Board", "_nailTrigger": "Board/Trigger"}]},
        {"name": "Trigger", "transform": {"position": [0, 1.2]},
         "components": [{"type": "BoxCollider2D", "size": [1.2, 1.6], "isTrigger": true}, {"type": "NailTrigger"}]}]},
      {"name": "Weight", "transform": {"position": [-5, -1.6]},
       "components": [{"type": "Rigidbody2D", "mass": 2}, {"type": "BoxCollider2D", "size": [0.8, 0.8]}, {"type": "Drag"}]},
      {"name": "Canvas", "rect": {"stretch": true}, "components": [{"type": "Canvas"}],
       "children": [{"name": "Left", "rect": {"size": [200, 60]}, "components": [{"type": "Text"}]}]}]})";
}

class NailsTest : public cwtest::SceneFixture {
protected:
    void Load(int needed) {
        LoadScene(NailScene(needed));
        StepSeconds(0.5);
    }
    Vec2 Screen(Vec2 world) const { return Camera::main()->WorldToScreenPoint(world); }
    void TapNail() {
        cwtest::InputDriver input(*engine);
        // The position is read for each tap, because the nail sinks as it is driven and a fixed
        // point could miss it.
        const Vec3 head = Find("Board/Nail")->transform().position();
        input.Click(Screen({head.x, head.y}));
    }
    // Lifts the weight to (x, y) and lets it fall.
    void DropWeightFrom(Vec2 at) {
        cwtest::InputDriver input(*engine);
        const Vec3 w = Find("Weight")->transform().position();
        // The weight goes straight up first and only then across. At y = 3 its lower edge is at
        // 2.6, above the trigger's top at 2.0, so the way over touches neither the trigger nor the
        // nail.
        input.PressAndMove(Screen({w.x, w.y}), Screen({w.x, 3}), 8);
        input.PressAndMove(Screen({w.x, 3}), Screen(at), 12);
        input.Release(Screen(at));
        StepSeconds(1.2);
    }
    WoodWithNails* wood() const { return Get<WoodWithNails>("Board"); }
    // The count is read from the save and not from the board, so these checks also prove that it
    // was stored.
    int Driven() const { return SaveStore::GetInt("NailsHitsCurrentAmount"); }
};

// A tap adds 3 percent, so 33 taps give 99 and the nail isn't counted yet. The 34th fills it.
TEST_F(NailsTest, TapsDriveTheNailBitByBitAndTheLastTapCountsIt) {
    Load(5);
    EXPECT_EQ(Shown("Canvas/Left"), "0/5");
    for (int i = 0; i < 33; ++i) TapNail();
    EXPECT_EQ(wood()->ProgressPercent(), 99);
    EXPECT_EQ(Driven(), 0);
    StepSeconds(0.2);
    // 99 percent of the way from 0 to -0.4 is -0.396.
    EXPECT_NEAR(Find("Board/Nail")->transform().localPosition().y, -0.396, 0.001);
    TapNail();  // 102, held at 100: the nail goes in and counts
    EXPECT_EQ(Driven(), 1);
    EXPECT_EQ(Shown("Canvas/Left"), "1/5");
    TapNail();  // still in: not another nail
    EXPECT_EQ(Driven(), 1);
    StepSeconds(0.7);
    // The board still needs more nails, so after a short while the nail is out again with its
    // progress at zero, ready to be the next one.
    EXPECT_EQ(wood()->ProgressPercent(), 0);
    EXPECT_NEAR(Find("Board/Nail")->transform().localPosition().y, 0, 1e-4);
}

TEST_F(NailsTest, AWeightDroppedOnTheNailDrivesItInOnceUntilItPassesTheTriggerAgain) {
    Load(5);
    // Let go at 2.5, the weight has its lower edge at 2.1, just above the trigger's top at 2.0. It
    // therefore falls through the whole trigger before it meets the nail, which is what allows the
    // hit to count.
    DropWeightFrom({0, 2.5f});
    EXPECT_EQ(Driven(), 1);
    // Lying on the nail as it comes back up counts nothing.
    StepSeconds(2);
    EXPECT_EQ(Driven(), 1);
    // The counted hit used up the permission, and only another pass through the trigger gives it
    // back. Without that, a weight resting on the nail could count again and again.
    EXPECT_FALSE(Get<NailTrigger>("Board/Trigger")->CanHit);
    DropWeightFrom({0, 2.5f});
    EXPECT_EQ(Driven(), 2);
}

TEST_F(NailsTest, AWeightThatMeetsTheNailFromTheSideDoesNotCount) {
    Load(5);
    // Dropped beside the board, then pushed sideways into the nail's head at its height: its
    // lower edge is well below the head's top.
    Get<NailTrigger>("Board/Trigger")->CanHit = true;
    cwtest::InputDriver input(*engine);
    const Vec3 w = Find("Weight")->transform().position();
    // With its centre at -0.1 the weight's lower edge is at -0.5, while the nail's top is at 0.1.
    // The hit is permitted beforehand, so only this height difference can be what rejects it.
    input.PressAndMove(Screen({w.x, w.y}), Screen({-3, -0.1f}), 10);
    // The nail's left side is at x = -0.3, and a weight centred at -0.2 would overlap it. Aiming
    // there makes sure that the two really touch.
    input.PressAndMove(Screen({-3, -0.1f}), Screen({-0.2f, -0.1f}), 20);
    input.Release(Screen({-0.2f, -0.1f}));
    StepSeconds(1);
    EXPECT_EQ(Driven(), 0);
}

TEST_F(NailsTest, TheLastNailCompletesOnceAndStaysInAfterARestart) {
    // One of the two nails is already in, so a single drop finishes the board.
    SaveStore::SetInt("NailsHitsCurrentAmount", 1);
    Load(2);
    EXPECT_EQ(Shown("Canvas/Left"), "1/2");
    DropWeightFrom({0, 2.5f});
    EXPECT_EQ(Driven(), 2);
    EXPECT_EQ(Get<HitCounter>("Done")->hits, 1);
    EXPECT_EQ(SaveStore::GetInt("WoodWithNailsCompleted"), 1);
    StepSeconds(1);
    EXPECT_NEAR(Find("Board/Nail")->transform().localPosition().y, -0.4, 1e-4);  // the last nail stays in
    // 34 taps are enough to drive a nail, so 40 would show up as a third one if the finished board
    // still accepted them.
    for (int i = 0; i < 40; ++i) TapNail();
    EXPECT_EQ(Driven(), 2);
    EXPECT_EQ(Get<HitCounter>("Done")->hits, 1);

    RestartEngine();
    Load(2);
    StepFrames(2);
    EXPECT_EQ(Get<HitCounter>("Done")->hits, 0);  // the stored flag keeps it from completing again
    // The count outlives the restart, so the board shows itself as finished without firing its
    // event.
    EXPECT_EQ(Shown("Canvas/Left"), "2/2");
}

class CoconutCasketTest : public cwtest::SceneFixture {};

// The picture changes at exactly the third and the fifth tap, and the taps between leave it alone.
// Sprites are compared by pointer, so the test doesn't depend on what they look like.
TEST_F(CoconutCasketTest, TheThirdTapSplitsTheCoconutAndTheFifthBreaksIt) {
    LoadScene(R"({"objects": [
      {"name": "Camera", "transform": {"position": [0, 0, -10]}, "components": [{"type": "Camera", "orthographicSize": 5}]},
      {"name": "Broke", "components": [{"type": "HitCounter"}]},
      {"name": "Taps", "components": [{"type": "HitCounter"}]},
      {"name": "Coconut", "components": [{"type": "SpriteRenderer", "sprite": "day/coin"}, {"type": "CircleCollider2D", "radius": 0.5},
        {"type": "Coconut", "_clicksToSplit": 3, "_needClicksAmount": 5, "_renderer": "Coconut#SpriteRenderer",
         "_split": "day/clock", "_broken": "day/counter",
         "Broke": [{"target": "Broke#HitCounter", "method": "Hit"}], "Clicked": [{"target": "Taps#HitCounter", "method": "Hit"}]}]}]})");
    StepFrames(1);
    cwtest::InputDriver input(*engine);
    const Vec2 at = Camera::main()->WorldToScreenPoint({0, 0});
    auto* renderer = Get<SpriteRenderer>("Coconut");
    Sprite* whole = renderer->sprite;
    input.Click(at);
    input.Click(at);
    EXPECT_EQ(renderer->sprite, whole);
    StepSeconds(0.6);  // the shake is over: the coconut is back where it was
    input.Click(at);
    Sprite* split = renderer->sprite;
    EXPECT_NE(split, whole);
    StepSeconds(0.6);
    input.Click(at);
    EXPECT_EQ(renderer->sprite, split);
    StepSeconds(0.6);
    input.Click(at);
    EXPECT_NE(renderer->sprite, split);
    EXPECT_EQ(Get<HitCounter>("Broke")->hits, 0);  // breaks after the fade
    // The wait covers the fade, after which the event has fired once and the sprite is fully
    // transparent.
    StepSeconds(2.2);
    EXPECT_EQ(Get<HitCounter>("Broke")->hits, 1);
    EXPECT_NEAR(renderer->color.a, 0, 1e-4);
    input.Click(at);  // a broken coconut ignores taps
    // Five taps were accepted, 2 + 1 + 1 + 1, and the sixth on the broken coconut adds none.
    EXPECT_EQ(Get<HitCounter>("Taps")->hits, 5);
}

// Two bodies reach the casket. The stone lands first but has no Drag and must not open it; the
// ball has one and does.
TEST_F(CoconutCasketTest, TheFirstDraggableBodyThatHitsTheCasketOpensItOnce) {
    LoadScene(R"({"objects": [
      {"name": "Camera", "transform": {"position": [0, 0, -10]}, "components": [{"type": "Camera", "orthographicSize": 5}]},
      {"name": "Opened", "components": [{"type": "HitCounter"}]},
      {"name": "Later", "components": [{"type": "HitCounter"}]},
      {"name": "Casket", "transform": {"position": [0, -2]}, "components": [{"type": "BoxCollider2D", "size": [2, 1]},
        {"type": "Casket", "_delay": 1, "_opened": [{"target": "Opened#HitCounter", "method": "Hit"}],
         "_delayedEvent": [{"target": "Later#HitCounter", "method": "Hit"}]}]},
      {"name": "Stone", "transform": {"position": [0.2, 2]}, "components": [{"type": "Rigidbody2D"}, {"type": "BoxCollider2D", "size": [0.5, 0.5]}]},
      {"name": "Ball", "transform": {"position": [-4, -1]},
       "components": [{"type": "Rigidbody2D", "gravityScale": 0}, {"type": "CircleCollider2D", "radius": 0.3}, {"type": "Drag", "_followByVelocity": true}]}]})");
    StepSeconds(1.5);  // a body without Drag lands on it: still shut
    EXPECT_FALSE(Get<Casket>("Casket")->isOpened());
    cwtest::InputDriver input(*engine);
    auto* cam = Camera::main();
    // Thrown: pulled up and to the right and let go while moving.
    input.PressAndMove(cam->WorldToScreenPoint({-4, -1}), cam->WorldToScreenPoint({-1.5f, 1}), 6);
    // The release follows the last move without a pause, so the ball keeps the speed of the drag.
    input.Release(cam->WorldToScreenPoint({-1.5f, 1}));
    ASSERT_TRUE(StepUntil([&] { return Get<Casket>("Casket")->isOpened(); }, 3));
    EXPECT_EQ(Get<HitCounter>("Opened")->hits, 1);
    // The second event waits for the delay of 1 second, so it must not have fired together with
    // the opening. The 1.1 seconds below take it just past that.
    EXPECT_EQ(Get<HitCounter>("Later")->hits, 0);
    StepSeconds(1.1);
    EXPECT_EQ(Get<HitCounter>("Later")->hits, 1);
    StepSeconds(2);
    // Whatever touches the casket in the further seconds, its opening event stays at one.
    EXPECT_EQ(Get<HitCounter>("Opened")->hits, 1);
}

}  // namespace
