// Each scales model's pointer: with one pan empty it swings just to the edge of its dial, so that
// small differences move it as far as the dial allows. Played in the day scene by dragging the
// 1 kg weight onto a pan.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/render/Camera.h"
#include "game/day/DayLogic.h"
#include "game/progress/SaveStore.h"
#include "game/scales/Pot.h"
#include "game/scales/Scales.h"
#include "tests/support/InputDriver.h"
#include "tests/support/SceneFixture.h"

namespace {

class PointerRangeTest : public cwtest::SceneFixture {
protected:
    engine::Vec2 ScreenOf(engine::Vec2 world) const { return engine::Camera::main()->WorldToScreenPoint(world); }
};

TEST_F(PointerRangeTest, FullDeflectionReachesTheDialsEdge) {
    // The default dial's outer ticks stand 77 degrees from the top; the round dial is read to 120.
    const struct { int model; float lo, hi; } cases[] = {{0, 70, 79}, {4, 70, 79}, {1, 110, 125}, {5, 110, 125}};
    for (const auto& c : cases) {
        SCOPED_TRACE("Model" + std::to_string(c.model));
        SaveStore::SetInt("Days", 5);
        SaveStore::SetInt("Rated", 1);
        SaveStore::SetInt("SelectedScales", c.model);
        LoadContentScene("Day");
        StepFrames(2);
        cwtest::InputDriver input(*engine);
        ::Scales* s = Get<DayLogic>("Day")->CurrentScales();
        ASSERT_NE(s, nullptr);
        ASSERT_NE(s->Arrow, nullptr);
        engine::GameObject* kilo = Find("Shop/Scales/Weights/W1000");
        ASSERT_NE(kilo, nullptr);
        const engine::Vec3 pan = s->RightPot->transform().position();
        input.Drag(ScreenOf(kilo->transform().position().xy()), ScreenOf({pan.x, pan.y + 1.3f}), 8);
        StepSeconds(6);
        ASSERT_TRUE(s->RightPot->Holds(kilo));
        // heavier right pan: the pointer turns clockwise (negative angles)
        const float angle = -s->Arrow->transform().localRotation();
        EXPECT_GE(angle, c.lo);
        EXPECT_LE(angle, c.hi);
    }
}

}  // namespace
