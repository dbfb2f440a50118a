/*
 * Checks when a component's coroutines resume and what ends them, by stepping an engine frame by
 * frame. The fixture loads one object with two RoutineHost components and steps to frame 1; a test
 * then starts routines, steps frames of a chosen length and reads the log they left. The expected
 * frame numbers count on from that first frame, so another step in the fixture would shift them.
 */
#include <gtest/gtest.h>

#include "engine/core/Registry.h"
#include "tests/support/SceneFixture.h"

using namespace engine;

namespace {

// A component whose routines append their steps to a log.
class RoutineHost : public Component {
public:
    static void Bind(ClassBinder<RoutineHost>&) {}
    std::vector<std::string> log;
    bool flag = false;
    int fixedSteps = 0;
    // Fixed() logs this count, which shows that it resumed after the step's FixedUpdate and not
    // before.
    void FixedUpdate() override { ++fixedSteps; }

    Routine Scaled(float s) {
        log.push_back("begin");
        co_await WaitSeconds{s};
        log.push_back("after " + std::to_string(Time::frameCount()));
    }
    Routine Real(float s) {
        co_await WaitRealSeconds{s};
        log.push_back("real " + std::to_string(Time::frameCount()));
    }
    Routine Fixed() {
        co_await NextFixedStep{};
        log.push_back("fixed " + std::to_string(fixedSteps));
    }
    Routine Frames() {
        for (int i = 0; i < 3; ++i) {
            co_await NextFrame{};
            log.push_back("frame " + std::to_string(Time::frameCount()));
        }
    }
    Routine Child() {
        log.push_back("child start");
        co_await NextFrame{};
        log.push_back("child end");
    }
    Routine Parent() {
        log.push_back("parent start");
        co_await Child();
        log.push_back("parent end");
    }
    Routine Until() {
        co_await WaitUntil{[this] { return flag; }};
        log.push_back("until");
    }
    Routine EndFrame() {
        co_await EndOfFrame{};
        log.push_back("eof");
    }
    Routine SelfStop() {
        log.push_back("one");
        // Stops the routine from inside itself: the body still runs on to the next co_await, and
        // that wait is not resumed.
        StopAllRoutines();
        co_await NextFrame{};
        log.push_back("never");
    }
};
ENGINE_REGISTER_COMPONENT(RoutineHost);

class RoutineTest : public cwtest::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // Two components on one object let the tests tell what ends one component's routines from
        // what ends the whole object's.
        LoadScene(R"({"objects": [{"name": "Host", "components": [{"type": "RoutineHost"}, {"type": "RoutineHost"}]}]})");
        auto hosts = Find("Host")->GetComponents<RoutineHost>();
        host = hosts[0];
        other = hosts[1];
        StepFrames(1);  // frame 1
    }
    RoutineHost* host = nullptr;
    RoutineHost* other = nullptr;
};

TEST_F(RoutineTest, ScaledWaitResumesOnTheFirstFrameAtOrPastItsTime) {
    host->StartRoutine(host->Scaled(0.5f));
    EXPECT_EQ(host->log, std::vector<std::string>{"begin"});  // runs at once until the first wait
    // 29 frames of 1/60 s make about 0.483 s, short of 0.5; the 30th reaches it, on frame 1 + 30 =
    // 31.
    StepFrames(29, 1.0 / 60);
    EXPECT_EQ(host->log.size(), 1u);
    StepFrames(1, 1.0 / 60);
    EXPECT_EQ(host->log.back(), "after 31");
}

TEST_F(RoutineTest, ScaledWaitNeverResumesUnderTimeScaleZeroButRealWaitDoes) {
    host->StartRoutine(host->Scaled(0.1f));
    host->StartRoutine(host->Real(0.1f));
    Time::timeScale(0);
    // The default step is taken as 1/60 s, so 0.1 s is 6 frames: the real wait ends on frame 7,
    // while the scaled one has gained nothing by frame 31 and ends on 37.
    StepFrames(30);
    EXPECT_EQ(host->log, (std::vector<std::string>{"begin", "real 7"}));
    Time::timeScale(1);
    StepFrames(6);
    EXPECT_EQ(host->log.back(), "after 37");
}

TEST_F(RoutineTest, PhysicsStepWaitResumesAfterTheNextStep) {
    host->StartRoutine(host->Fixed());
    int before = host->fixedSteps;
    // Time left until the next 0.02 s step. With 0.016 in the accumulator the gap is 0.004: adding
    // 0.002 gives 0.018 and no step, then adding 0.004 gives 0.022 and exactly one.
    double gap = 0.02 - engine->time().fixedAccumulator;
    StepFrames(1, gap / 2);  // no step fits yet
    EXPECT_EQ(host->log.size(), 0u);
    StepFrames(1, gap);
    ASSERT_EQ(host->log.size(), 1u);
    EXPECT_EQ(host->log[0], "fixed " + std::to_string(before + 1));
}

TEST_F(RoutineTest, FramesChildrenPredicatesAndEndOfFrame) {
    host->StartRoutine(host->Frames());
    StepFrames(3);
    EXPECT_EQ(host->log, (std::vector<std::string>{"frame 2", "frame 3", "frame 4"}));
    host->log.clear();

    host->StartRoutine(host->Parent());
    EXPECT_EQ(host->log, (std::vector<std::string>{"parent start", "child start"}));
    // The parent continues in the same frame in which its child ends.
    StepFrames(1);
    EXPECT_EQ(host->log, (std::vector<std::string>{"parent start", "child start", "child end", "parent end"}));
    host->log.clear();

    host->StartRoutine(host->Until());
    StepFrames(3);
    EXPECT_TRUE(host->log.empty());
    host->flag = true;
    StepFrames(1);
    EXPECT_EQ(host->log, std::vector<std::string>{"until"});
    host->log.clear();

    host->StartRoutine(host->EndFrame());
    EXPECT_TRUE(host->log.empty());
    StepFrames(1);
    EXPECT_EQ(host->log, std::vector<std::string>{"eof"});
}

TEST_F(RoutineTest, StopDeactivateAndDestroyEndRoutines) {
    auto h = host->StartRoutine(host->Frames());
    other->StartRoutine(other->Frames());
    host->StopRoutine(h);
    StepFrames(1);
    EXPECT_TRUE(host->log.empty());
    EXPECT_EQ(other->log.size(), 1u);

    host->StartRoutine(host->Frames());
    host->StopAllRoutines();  // only this component's
    StepFrames(1);
    EXPECT_TRUE(host->log.empty());
    EXPECT_EQ(other->log.size(), 2u);

    host->StartRoutine(host->Frames());
    // Switching the object on again does not revive its routines, so the other log stays at 2
    // instead of gaining its third frame.
    Find("Host")->SetActive(false);
    Find("Host")->SetActive(true);
    StepFrames(3);
    EXPECT_TRUE(host->log.empty());
    EXPECT_EQ(other->log.size(), 2u);  // deactivation ended the other component's routine too

    host->StartRoutine(host->SelfStop());
    StepFrames(2);
    EXPECT_EQ(host->log, std::vector<std::string>{"one"});

    host->StartRoutine(host->Frames());
    // A count of 1 also proves that the routines ended above are no longer counted.
    EXPECT_EQ(engine->runningRoutineCount(), 1u);
    GameObject::Destroy(Find("Host"));
    StepFrames(2);
    EXPECT_EQ(engine->runningRoutineCount(), 0u);
}

TEST_F(RoutineTest, RoutinesDoNotStartOnInactiveObjects) {
    Find("Host")->SetActive(false);
    auto h = host->StartRoutine(host->Frames());
    // A refused start shows as a handle that tests false.
    EXPECT_FALSE(h);
    EXPECT_EQ(engine->runningRoutineCount(), 0u);
}

}  // namespace
