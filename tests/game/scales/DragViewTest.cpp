#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "game/scales/Drag.h"
#include "tests/game/scales/ScalesFixture.h"
#include "tests/support/CaseName.h"

namespace {

// A body left at rest in sight, then the view changes around it while the body lies still.
struct ViewChange {
    const char* name;
    std::function<void(engine::Camera&)> change;
    bool outOfSight;  // the body then lies out of the view and goes back where it was picked up
};

void PrintTo(const ViewChange& c, std::ostream* os) { *os << c.name; }

class DragViewTest : public scalestest::ScalesFixture, public ::testing::WithParamInterface<ViewChange> {
protected:
    void TearDown() override {
        engine::Screen::SetSize(_width, _height);
        ScalesFixture::TearDown();
    }
    int _width = engine::Screen::width(), _height = engine::Screen::height();
};

TEST_P(DragViewTest, ABodyAtRestGoesHomeOnceTheViewLeavesIt) {
    const ViewChange& c = GetParam();
    engine::Screen::SetSize(1280, 720);
    LoadShop();
    engine::GameObject* w = Weight(200);
    ASSERT_NE(w, nullptr);
    const engine::Vec3 home = w->transform().position();
    const engine::Vec2 tray = Find("Shop/Scales/Weights/Tray")->transform().position().xy();
    DragTo(w, {tray.x + 1.5f, tray.y + 1.2f});
    Settle(1.5);
    const engine::Vec3 rest = w->transform().position();
    ASSERT_GT(std::fabs(rest.x - home.x), 0.5f);  // lies away from its place

    // The camera three units to the left of the body and level with it (at 1280x720 and the
    // view's half height of 5 the body is well in sight); the body stays where it lies.
    engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    cam->orthographicSize = 5;
    cam->transform().position({rest.x - 3, rest.y, cam->transform().position().z});
    Settle(0.5);
    EXPECT_NEAR(w->transform().position().x, rest.x, 0.05f);
    EXPECT_NEAR(w->transform().position().y, rest.y, 0.05f);

    c.change(*cam);
    Settle(0.5);
    const engine::Vec3 now = w->transform().position();
    const engine::Vec3 expected = c.outOfSight ? home : rest;
    EXPECT_NEAR(now.x, expected.x, 0.05f);
    EXPECT_NEAR(now.y, expected.y, 0.1f);
}

INSTANTIATE_TEST_SUITE_P(
    Views, DragViewTest,
    ::testing::Values(ViewChange{"Unchanged", [](engine::Camera&) {}, false},
                      ViewChange{"CameraRaised", [](engine::Camera& cam) {
                                     const engine::Vec3 p = cam.transform().position();
                                     cam.transform().position({p.x, p.y + 30, p.z});
                                 }, true},
                      ViewChange{"ViewNarrowedBySize", [](engine::Camera& cam) { cam.orthographicSize = 1; }, true},
                      ViewChange{"ScreenNarrowed", [](engine::Camera&) { engine::Screen::SetSize(200, 720); }, true}),
    cwtest::CaseName{});

}  // namespace
