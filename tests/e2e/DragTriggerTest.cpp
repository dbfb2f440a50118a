/*
 * Drags a kinematic body into a trigger box and out again with simulated pointer events, and
 * checks how often the trigger callbacks came. One test component turns the pointer's screen
 * position back into a world position for its object; the other, on the box, only counts. The test
 * projects its world points to the screen through the same camera, so both directions of the
 * conversion have to agree. A few frames run after each movement before the counts are read, so
 * that physics steps can report the contact.
 */
#include <gtest/gtest.h>

#include "engine/core/Registry.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "tests/support/InputDriver.h"
#include "tests/support/SceneFixture.h"

using namespace engine;

namespace {

// Follows the pointer while held, like a sweet dragged over the counter.
class PointerFollower : public Component {
public:
    static void Bind(ClassBinder<PointerFollower>&) {}
    void OnMouseDrag() override {
        // Needs a main camera in the scene. The depth is set to 0 because the camera stands at -10
        // and only x and y should follow the pointer.
        Vec2 w = Camera::main()->ScreenToWorldPoint(Input::mousePosition());
        transform().position({w.x, w.y, 0});
    }
};
ENGINE_REGISTER_COMPONENT(PointerFollower);

// Counts the trigger callbacks of the pan's area.
class AreaCounter : public Component {
public:
    static void Bind(ClassBinder<AreaCounter>&) {}
    int enters = 0, stays = 0, exits = 0;
    void OnTriggerEnter2D(Collider2D&) override { ++enters; }
    void OnTriggerStay2D(Collider2D&) override { ++stays; }
    void OnTriggerExit2D(Collider2D&) override { ++exits; }
};
ENGINE_REGISTER_COMPONENT(AreaCounter);

class DragTriggerTest : public cwtest::SceneFixture {};

// A body dragged by pointer events over a trigger area and away again, through the real input,
// camera and physics path.
TEST_F(DragTriggerTest, DraggedBodyEntersStaysAndLeavesAnArea) {
    // The box covers x from 2 to 4 and y from -1 to 1, and the body is 1 wide, so they overlap
    // once the body's centre passes x 1.5 on the way in.
    LoadScene(R"({"objects": [
      {"name": "Camera", "transform": {"position": [0, 0, -10]}, "components": [{"type": "Camera", "orthographicSize": 5}]},
      {"name": "Sweet", "transform": {"position": [-4, 0]},
       "components": [{"type": "Rigidbody2D", "bodyType": "Kinematic"}, {"type": "BoxCollider2D", "size": [1, 1]},
                      {"type": "PointerFollower"}]},
      {"name": "Pan", "transform": {"position": [3, 0]},
       "components": [{"type": "BoxCollider2D", "size": [2, 2], "isTrigger": true}, {"type": "AreaCounter"}]}]})");
    StepFrames(1);
    auto* area = Get<AreaCounter>("Pan");
    auto* cam = Camera::main();
    cwtest::InputDriver input(*engine);
    Vec2 sweet = cam->WorldToScreenPoint({-4, 0}), pan = cam->WorldToScreenPoint({3, 0}), away = cam->WorldToScreenPoint({-3, 3});

    input.PressAndMove(sweet, pan, 10);
    input.Frame(3);
    EXPECT_EQ(area->enters, 1);
    EXPECT_EQ(area->exits, 0);
    // Steps and stays are both taken as differences from here, which leaves out the steps before
    // the body entered.
    auto stepsInside = engine->time().physicsSteps;
    int staysBefore = area->stays;
    input.Frame(30);
    EXPECT_EQ(area->stays - staysBefore, static_cast<int>(engine->time().physicsSteps - stepsInside));  // one per step
    // Keeps the equality above from passing with no steps and no stays at all.
    EXPECT_GT(area->stays - staysBefore, 20);

    // The way out is a straight line in ten moves. At the third the centre is near (1.2, 0.9),
    // already clear of the box, and it does not come back, so one exit is expected.
    for (int i = 1; i <= 10; ++i) input.Move(pan + (away - pan) * (i / 10.0f));
    input.Release(away);
    input.Frame(3);
    EXPECT_EQ(area->enters, 1);
    EXPECT_EQ(area->exits, 1);
    EXPECT_NEAR(Find("Sweet")->transform().position().x, -3, 0.05);
}

}  // namespace
