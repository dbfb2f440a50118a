// The mini-games' shelf stands over the right pan of the day scene: a block knocked off it must
// fall past the pan and the goods and leave the weighing as it was.
#include <gtest/gtest.h>

#include <cmath>

#include "app/autoplay/Observer.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "game/day/DayLogic.h"
#include "game/progress/SaveStore.h"
#include "game/scales/Pot.h"
#include "engine/physics/Collider2D.h"
#include "game/scales/Scales.h"
#include "tests/support/InputDriver.h"
#include "tests/support/SceneFixture.h"

using namespace engine;

namespace {

class ShelfTest : public cwtest::SceneFixture {
protected:
    void OpenDayWithTheTower() {
        SaveStore::SetInt("Days", 6);
        SaveStore::SetInt("Rated", 1);
        SaveStore::SetInt("Child", 1);  // the child's quest runs: the shelf and the blocks are out
        LoadContentScene("Day");
        StepSeconds(1);
    }
    Vec2 Screen(Vec2 world) const { return Camera::main()->WorldToScreenPoint(world); }
    Vec2 At(const GameObject* o) const { return o->transform().position().xy(); }
    // Pressed, carried to `to` and let go there, as a player drags.
    void CarryTo(GameObject* o, Vec2 to) {
        cwtest::InputDriver input(*engine);
        const Vec2 from = At(o);
        input.PressAndMove(Screen(from), Screen(to), 30);
        for (int i = 0; i < 90 && std::hypot(At(o).x - to.x, At(o).y - to.y) > 0.03f; ++i) input.Frame();
        input.Release(Screen(to));
    }
};

TEST_F(ShelfTest, ABlockDroppedOverTheRightPanFallsPastItAndTheWeighingStaysAsItWas) {
    OpenDayWithTheTower();
    Scales* scales = Get<DayLogic>("Day")->CurrentScales();
    ASSERT_NE(scales, nullptr);
    Pot* right = scales->RightPot;
    GameObject* block = Find("MiniGames/Props/Tower/Block0");
    ASSERT_TRUE(block && block->activeInHierarchy());

    // A counter-weight on the right pan first.
    app::autoplay::Observer see(*engine);
    auto weights = see.CounterWeights(*Get<DayLogic>("Day"), {});
    ASSERT_FALSE(weights.empty());
    GameObject* weight = weights.front();
    const Vec2 pan = right->transform().position().xy();
    cwtest::InputDriver(*engine).Drag(*see.GripPoint(weight), Screen({pan.x, pan.y + 1}), 20);
    StepSeconds(1.5);
    ASSERT_TRUE(right->Holds(weight));
    const float weighed = right->Weight;
    const Vec2 weightAt = At(weight);

    // The block pushed off the shelf's left end, over the pan's left side (the shelf covers the rest).
    const engine::Rect shelf = Get<engine::Collider2D>("MiniGames/Props/Shelf")->bounds();
    CarryTo(block, {shelf.x - 0.05f, shelf.y + shelf.h + 0.6f});
    bool everOnThePan = false;
    for (int frame = 0; frame < 180; ++frame) {
        StepFrames(1);
        everOnThePan = everOnThePan || right->Holds(block);
    }
    EXPECT_FALSE(everOnThePan);
    EXPECT_LT(At(block).y, pan.y - 0.5f) << "it lies on the pan";  // down on the counter
    EXPECT_NEAR(block->GetComponent<Rigidbody2D>()->velocity().y, 0, 0.05f) << "still falling";
    EXPECT_FLOAT_EQ(right->Weight, weighed);
    EXPECT_TRUE(right->Holds(weight));
    EXPECT_LT(std::hypot(At(weight).x - weightAt.x, At(weight).y - weightAt.y), 0.02f) << "the weight was knocked";
    // Still a block the player can pick up where it fell.
    EXPECT_TRUE(see.GripPoint(block).has_value());
}

}  // namespace
