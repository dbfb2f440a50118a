/*
 * Drives the tween API of `engine::Tweens` through real engine frames and checks values, callbacks
 * and handle states at chosen times. Most tests make an object with `Make`, start a tween on it,
 * step frames with `Tick` and compare the position with a number worked out from duration, easing
 * and frame count. The easing and shake-path tests call their functions directly, and the
 * `TweenModuleSetup` tests build their own engines to control their lifetimes. Callbacks capture
 * locals of the test body by reference, so those locals must outlive the tweens that use them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/ShakeTween.h"
#include "engine/tween/TweenModule.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/support/SceneFixture.h"

using engine::Ease;
using engine::GameObject;
using engine::Loop;
using engine::Turn;
using engine::Tween;
using engine::Vec2;
using engine::Vec3;
namespace Tweens = engine::Tweens;

// Starts a move in Start(), the way game code does.
class TweenTestMover : public engine::Component {
public:
    // Default target; a scene overrides it through the "targetX" key that Bind registers.
    float targetX = 10;
    // Counts runs of the Then callback, so a test can tell one completion from none or several.
    int completions = 0;
    Tween tween;
    void Start() override {
        // The callback captures `this`, while the tween targets this component's own transform.
        // Destroying the object therefore ends the tween without running the callback, as
        // FreedTargetEndsTheTweenSilently checks.
        tween = Tweens::MoveX(&transform(), targetX, 1).Ease(Ease::Linear).Then([this] { ++completions; });
    }
    static void Bind(engine::ClassBinder<TweenTestMover>& b) { b.field("targetX", &TweenTestMover::targetX); }
};
// Lets scene JSON create the component by its type name, which TweenStartedInStartRunsThatFrame
// depends on.
ENGINE_REGISTER_COMPONENT(TweenTestMover);

namespace {

// Adds stepping and object helpers to the scene fixture. The default step of 0.1 s is what the
// numbers in the tests are built on: ten ticks cover a one-second tween, and a linear move from 0
// to 10 gains 1 per tick.
class TweenFixture : public cwtest::SceneFixture {
protected:
    void Tick(int frames = 1, double dt = 0.1) { StepFrames(frames, dt); }
    // Creates an object without a parent, so the local position set here is also the world
    // position that X reads. Pass `rect` as true for UI objects that need a RectTransform.
    GameObject* Make(const std::string& name, Vec3 pos = {0, 0, 0}, bool rect = false) {
        GameObject* o = GameObject::Create(name, nullptr, rect);
        o->transform().localPosition(pos);
        return o;
    }
    float X(GameObject* o) const { return o->transform().position().x; }
    // Some tests finish with a time scale of 0 or leave it changed when an assertion stops them
    // early. Setting it back to 1 keeps scaled tweens in later tests from standing still.
    void TearDown() override {
        engine::Time::timeScale(1);
        cwtest::SceneFixture::TearDown();
    }
};

// Angle a - b folded into -180..180.
float AngleDiff(float a, float b) { return std::remainder(a - b, 360.0f); }

}  // namespace

// ---- easing curves ----------------------------------------------------------------------------

TEST(TweenEase, EveryCurveStartsAtZeroAndEndsAtOne) {
    // The loop assumes that InOutFlash is the last enumerator and that the values run from 0
    // without gaps. A curve added after it is not covered until this bound moves.
    for (int i = 0; i <= static_cast<int>(Ease::InOutFlash); ++i) {
        auto e = static_cast<Ease>(i);
        EXPECT_EQ(engine::Evaluate(e, 0), 0.0f) << engine::EaseName(e);
        EXPECT_EQ(engine::Evaluate(e, 1), 1.0f) << engine::EaseName(e);
        // Times outside 0..1 must clamp to the end values exactly, even for curves such as OutBack
        // that overshoot inside the range.
        EXPECT_EQ(engine::Evaluate(e, -0.5f), 0.0f) << engine::EaseName(e);
        EXPECT_EQ(engine::Evaluate(e, 1.5f), 1.0f) << engine::EaseName(e);
    }
}

TEST(TweenEase, CurveValuesAtChosenTimes) {
    // Passed as the parameter, this selects the curve's own default, such as two flashes for Flash
    // or the normal overshoot for OutBack.
    const float nan = engine::kEaseDefault;
    // Expected values follow from the formulas: OutQuad at 0.2 is 1 - 0.8 * 0.8 = 0.36, and
    // OutBack without overshoot is the cubic 1 - 0.5^3 = 0.875. For the flash curves, n flashes
    // make 2n - 1 equal ramps. With two flashes, t = 1/6 is halfway up the first ramp, so Flash
    // gives 0.5, InFlash 0.5^2 = 0.25 and OutFlash 0.75. At t = 0.5 the second ramp is half done
    // on its way down, so InFlash gives 1 - 0.25 = 0.75.
    const struct {
        Ease ease;
        float t;
        float param;
        float expected;
    } cases[] = {
        {Ease::Linear, 0.25f, nan, 0.25f},
        {Ease::InSine, 0.5f, nan, 1 - std::cos(3.14159265f / 4)},
        {Ease::OutSine, 0.5f, nan, std::sin(3.14159265f / 4)},
        {Ease::InOutSine, 0.25f, nan, 0.14644661f},
        {Ease::InOutSine, 0.5f, nan, 0.5f},
        {Ease::InQuad, 0.5f, nan, 0.25f},
        {Ease::OutQuad, 0.5f, nan, 0.75f},
        {Ease::OutQuad, 0.2f, nan, 0.36f},
        {Ease::InOutQuad, 0.25f, nan, 0.125f},
        {Ease::InOutQuad, 0.75f, nan, 0.875f},
        {Ease::InCubic, 0.5f, nan, 0.125f},
        {Ease::OutCubic, 0.5f, nan, 0.875f},
        {Ease::InOutCubic, 0.25f, nan, 0.0625f},
        {Ease::InQuart, 0.5f, nan, 0.0625f},
        {Ease::OutQuart, 0.5f, nan, 0.9375f},
        {Ease::InOutQuart, 0.75f, nan, 0.96875f},
        {Ease::InBack, 0.5f, nan, -0.0876975f},
        {Ease::OutBack, 0.5f, nan, 1.0876975f},
        {Ease::OutBack, 0.5f, 0.0f, 0.875f},  // no overshoot
        {Ease::InOutBack, 0.5f, nan, 0.5f},
        {Ease::OutElastic, 0.5f, nan, 1.015625f},
        {Ease::InElastic, 0.5f, nan, -0.015625f},
        {Ease::InOutElastic, 0.5f, nan, 0.5f},
        {Ease::OutBounce, 0.5f, nan, 0.765625f},
        {Ease::OutBounce, 0.8f, nan, 0.94f},
        {Ease::InBounce, 0.5f, nan, 0.234375f},
        {Ease::InOutBounce, 0.25f, nan, 0.1171875f},
        // Two flashes: start -> end -> start -> end in thirds.
        {Ease::Flash, 1.0f / 6, nan, 0.5f},
        {Ease::Flash, 1.0f / 3, nan, 1.0f},
        {Ease::Flash, 0.5f, nan, 0.5f},
        {Ease::Flash, 2.0f / 3, nan, 0.0f},
        {Ease::Flash, 0.3f, 1.0f, 0.3f},   // one flash is a plain ramp
        {Ease::Flash, 0.2f, 3.0f, 1.0f},   // three flashes: fifths
        {Ease::Flash, 0.4f, 3.0f, 0.0f},
        {Ease::InFlash, 1.0f / 6, nan, 0.25f},
        {Ease::OutFlash, 1.0f / 6, nan, 0.75f},
        {Ease::InFlash, 0.5f, nan, 0.75f},  // on the way back
        {Ease::InOutFlash, 1.0f / 12, nan, 0.125f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(engine::Evaluate(c.ease, c.t, c.param), c.expected, 1e-5f)
            << engine::EaseName(c.ease) << " at " << c.t << " param " << c.param;
}

TEST(TweenEase, ElasticAmplitudeAndPeriodChangeTheCurve) {
    // The third argument of Evaluate is the amplitude and the fourth the period. Passing
    // kEaseDefault as the third changes the period alone. The first two checks ask just for a
    // different value and do not pin the shape of the curve.
    float plain = engine::Evaluate(Ease::OutElastic, 0.1f);
    EXPECT_NE(engine::Evaluate(Ease::OutElastic, 0.1f, 2.0f), plain);
    EXPECT_NE(engine::Evaluate(Ease::OutElastic, 0.1f, engine::kEaseDefault, 0.6f), plain);
    // Amplitudes below 1 count as 1.
    EXPECT_EQ(engine::Evaluate(Ease::OutElastic, 0.1f, 0.5f), plain);
}

// ---- values through the frame loop ------------------------------------------------------------

TEST_F(TweenFixture, ValuesAtChosenTimesThroughEngineTicks) {
    // One point to sample. Ticks count from the start of the tween, not from the previous check,
    // and must rise within a row because the loop below steps by the difference.
    struct Check {
        int ticks;  // of 0.1 s from the start
        float x;
    };
    // Expected x is 10 times the eased progress: InOutSine after 2 of 10 ticks is 10 * (1 -
    // cos(0.2 * pi)) / 2 = 0.954915. The Flash row lasts 0.6 s so that each of its three ramps
    // takes two ticks, giving 5, 10, 5, 0, 5 and then 10 at the end.
    const struct {
        std::optional<Ease> ease;  // nullopt: the default
        float duration;
        std::vector<Check> checks;
    } cases[] = {
        {Ease::Linear, 1, {{1, 1}, {3, 3}, {7, 7}}},
        {std::nullopt, 1, {{2, 3.6f}, {5, 7.5f}}},  // OutQuad
        {Ease::OutQuad, 1, {{5, 7.5f}}},
        {Ease::InOutSine, 1, {{2, 0.954915f}, {5, 5}, {8, 9.045085f}}},
        {Ease::OutBack, 1, {{5, 10.876975f}}},
        {Ease::OutBounce, 1, {{5, 7.65625f}, {8, 9.4f}}},
        {Ease::Flash, 0.6f, {{1, 5}, {2, 10}, {3, 5}, {4, 0}, {5, 5}}},
    };
    int row = 0;
    for (const auto& c : cases) {
        // The trace shows the row before the increment and the object name uses it after, so row 0
        // works on "Mover1".
        SCOPED_TRACE("row " + std::to_string(row++));
        GameObject* o = Make("Mover" + std::to_string(row));
        Tween t = Tweens::MoveX(&o->transform(), 10, c.duration);
        if (c.ease) t.Ease(*c.ease);
        EXPECT_EQ(X(o), 0.0f);  // nothing before the first update
        int done = 0;
        for (const Check& k : c.checks) {
            Tick(k.ticks - done);
            done = k.ticks;
            EXPECT_NEAR(X(o), k.x, 1e-4f) << "after " << k.ticks << " ticks";
        }
        // Rounding to the nearest whole tick keeps a float quotient slightly below 10 or 6 from
        // losing the final tick.
        const int total = static_cast<int>(std::lround(c.duration / 0.1f));
        Tick(total - done);
        // Compared exactly: the last update has to land on the target itself, with no
        // interpolation error left over.
        EXPECT_EQ(X(o), 10.0f);
        EXPECT_FALSE(t.IsActive());
        EXPECT_TRUE(t.IsComplete());
        // Further frames must not write to the object once the tween has ended.
        Tick(3);
        EXPECT_EQ(X(o), 10.0f);
    }
}

TEST_F(TweenFixture, StartValueIsReadAtTheFirstUpdateAfterTheDelay) {
    GameObject* o = Make("A");
    Tween t = Tweens::MoveX(&o->transform(), 10, 1).Ease(Ease::Linear).Delay(0.5f);
    o->transform().localPosition({2, 0, 0});  // moved after the tween was made
    // At 0.4 s the delay of 0.5 s still holds, so the tween must not have written and x keeps the
    // value set by hand.
    Tick(4);
    EXPECT_EQ(X(o), 2.0f);
    o->transform().localPosition({4, 0, 0});  // still inside the delay
    // The start value is taken when the delay ends, so the move runs from 4 to 10 and stands at 4
    // + 6 * 0.5 = 7. A start captured at creation would give 5 and one captured at the first tick
    // 6.
    Tick(6);                                   // 0.5 s delay + 0.5 s
    EXPECT_NEAR(X(o), 7, 1e-4f);
    // Elapsed and Duration both leave the delay out: 1.0 s has passed since creation, but 0.5 s
    // counts.
    EXPECT_NEAR(t.Elapsed(), 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(t.Duration(), 1);
    Tick(5);
    EXPECT_EQ(X(o), 10.0f);
}

TEST_F(TweenFixture, RelativeAndFromGiven) {
    GameObject* a = Make("A", {2, 0, 0});
    // Relative adds the given value to the start: 2 to 5, halfway 3.5.
    Tweens::MoveX(&a->transform(), 3, 1).Relative().Ease(Ease::Linear);
    GameObject* b = Make("B", {1, 0, 0});
    // FromGiven swaps the roles, so the given 10 is the start and the object's current 1 becomes
    // the end. Halfway is 5.5.
    Tweens::MoveX(&b->transform(), 10, 1).FromGiven().Ease(Ease::Linear);
    EXPECT_EQ(X(b), 10.0f);  // jumps to the from value at once
    GameObject* c = Make("C", {1, 0, 0});
    // With true the given value is an offset from the current one: the move starts at 1 + 4 = 5
    // and returns to 1, passing 3 halfway.
    Tweens::MoveX(&c->transform(), 4, 1).FromGiven(true).Ease(Ease::Linear);
    EXPECT_EQ(X(c), 5.0f);
    Tick(5);
    EXPECT_NEAR(X(a), 3.5f, 1e-4f);
    EXPECT_NEAR(X(b), 5.5f, 1e-4f);
    EXPECT_NEAR(X(c), 3.0f, 1e-4f);
    Tick(5);
    EXPECT_EQ(X(a), 5.0f);
    EXPECT_EQ(X(b), 1.0f);
    EXPECT_EQ(X(c), 1.0f);
}

TEST_F(TweenFixture, PauseAndPlay) {
    GameObject* o = Make("A");
    int updates = 0;
    Tween t = Tweens::MoveX(&o->transform(), 10, 1).Ease(Ease::Linear).OnStep([&] { ++updates; });
    Tick(3);
    EXPECT_EQ(updates, 3);
    t.Pause();
    // A paused tween stays active and merely stops playing, so the handle can still resume it.
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    // Without the pause these five frames would carry x from 3 to 8 and call OnStep five more
    // times.
    Tick(5);
    EXPECT_NEAR(X(o), 3, 1e-4f);
    EXPECT_EQ(updates, 3);
    t.Play();
    EXPECT_TRUE(t.IsPlaying());
    // Play continues from the stored time, so paused frames are not caught up: 3 + 2 = 5.
    Tick(2);
    EXPECT_NEAR(X(o), 5, 1e-4f);
    EXPECT_EQ(updates, 5);
}

TEST_F(TweenFixture, TweenStartedInStartRunsThatFrame) {
    LoadScene(R"({"objects":[{"name":"M","transform":{"position":[1,0,0]},
                 "components":[{"type":"TweenTestMover","targetX":3}]}]})");
    auto* m = Get<TweenTestMover>("M");
    ASSERT_NE(m, nullptr);
    // The move goes from 1 to 3, so x = 2 after five frames requires the frame that runs Start to
    // count as the first step. A tween that began one frame later would stand at 1.8.
    Tick(5);
    EXPECT_NEAR(m->transform().position().x, 2, 1e-4f);
    Tick(5);
    EXPECT_EQ(m->transform().position().x, 3.0f);
    EXPECT_EQ(m->completions, 1);
}

TEST_F(TweenFixture, TweenMadeInAThenCallbackStartsOnTheNextFrame) {
    GameObject* o = Make("A");
    Tween second;
    // The callback assigns to the outer handle, so `second` must be declared before this tween and
    // outlive it.
    Tweens::MoveX(&o->transform(), 1, 0.5f).Ease(Ease::Linear).Then([&] {
        second = Tweens::MoveX(&o->transform(), 2, 1).Ease(Ease::Linear);
    });
    Tick(5);
    EXPECT_EQ(X(o), 1.0f);
    ASSERT_TRUE(second.valid());
    // The first tween ends on the fifth tick, and the new one must not consume any of that frame's
    // time. One more tick then moves x from 1 towards 2 by a tenth, to 1.1.
    EXPECT_FLOAT_EQ(second.Elapsed(), 0);
    Tick(1);
    EXPECT_NEAR(X(o), 1.1f, 1e-4f);
}

// ---- loops ------------------------------------------------------------------------------------

TEST_F(TweenFixture, LoopModes) {
    // The columns hold x after 0.3, 1.3 and 2.3 s and after the end. In the second loop Restart
    // repeats 3, PingPong runs backwards to 10 - 3 = 7, and Accumulate starts from the previous
    // end at 10 + 3 = 13. An even number of PingPong loops ends back at 0, an odd number at 10.
    const struct {
        Loop type;
        int loops;
        float at03, at13, at23, end;
    } cases[] = {
        {Loop::Restart, 3, 3, 3, 3, 10},
        {Loop::PingPong, 3, 3, 7, 3, 10},
        {Loop::PingPong, 2, 3, 7, 7, 0},  // at 2.3 it has ended at the start
        {Loop::Accumulate, 3, 3, 13, 23, 30},
    };
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE("row " + std::to_string(row++));
        GameObject* o = Make("L" + std::to_string(row));
        int completions = 0;
        Tween t = Tweens::MoveX(&o->transform(), 10, 1)
                      .Ease(Ease::Linear)
                      .Loops(c.loops, c.type)
                      .Then([&] { ++completions; });
        Tick(3);
        EXPECT_NEAR(X(o), c.at03, 1e-3f);
        Tick(10);
        EXPECT_NEAR(X(o), c.at13, 1e-3f);
        // At 1.3 s one loop is finished and the second is under way, whatever the loop type.
        EXPECT_EQ(t.CompletedLoops(), 1);
        // A row with two loops ended at 2.0 s, so it has no running value to sample at 2.3 s.
        if (c.loops == 3) {
            Tick(10);
            EXPECT_NEAR(X(o), c.at23, 1e-3f);
        }
        Tick(10);
        EXPECT_EQ(X(o), c.end);
        EXPECT_EQ(completions, 1);
        // Duration covers all loops, and Then ran once for the whole tween rather than once per
        // loop.
        EXPECT_FLOAT_EQ(t.Duration(), static_cast<float>(c.loops));
        EXPECT_EQ(t.CompletedLoops(), c.loops);
    }
}

TEST_F(TweenFixture, InfiniteLoopsRunUntilCompleted) {
    GameObject* o = Make("A");
    int completions = 0;
    Tween t = Tweens::MoveX(&o->transform(), 10, 1)
                  .Ease(Ease::Linear)
                  .Loops(-1, Loop::PingPong)
                  .Then([&] { ++completions; });
    // Five loops are done and the sixth is 0.3 s in. Counting from 0 it has index 5, which is odd,
    // so it runs from 10 down to 0 and x is 10 - 3 = 7.
    Tick(53);  // 5.3 s: a backward loop
    EXPECT_TRUE(t.IsActive());
    // A loop count of -1 means no end, which Duration reports as infinity.
    EXPECT_TRUE(std::isinf(t.Duration()));
    EXPECT_NEAR(X(o), 7, 1e-3f);
    t.Complete();  // the end of the current (backward) loop
    EXPECT_EQ(X(o), 0.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(t.IsActive());
}

// ---- kill and complete ------------------------------------------------------------------------

TEST_F(TweenFixture, KillWithAndWithoutComplete) {
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete ? "complete" : "plain");
        GameObject* o = Make(complete ? "C" : "K");
        int completions = 0;
        Tween t = Tweens::MoveX(&o->transform(), 10, 1).Ease(Ease::Linear).Then([&] { ++completions; });
        Tick(3);
        // Kill(true) jumps to the end value and runs Then; Kill(false) leaves the object at 3 and
        // stays silent.
        t.Kill(complete);
        EXPECT_FALSE(t.IsActive());
        EXPECT_EQ(completions, complete ? 1 : 0);
        // A tolerance of 0 makes the completed case an exact comparison, while the plain case
        // allows for rounding in the interpolated value.
        EXPECT_NEAR(X(o), complete ? 10 : 3, complete ? 0 : 1e-4f);
        float after = X(o);
        t.Kill(complete);  // again: nothing
        Tick(10);
        EXPECT_EQ(X(o), after);
        EXPECT_EQ(completions, complete ? 1 : 0);
    }
}

TEST_F(TweenFixture, CompletingFromItsOwnCallbacks) {
    // From OnStep: the update finishes, then the tween jumps to its end.
    GameObject* o = Make("A");
    int updates = 0, completions = 0;
    // Declared before it is assigned because the OnStep callback captures the handle by reference
    // and uses it while the tween is updating.
    Tween t;
    t = Tweens::MoveX(&o->transform(), 10, 1).Ease(Ease::Linear).Then([&] { ++completions; });
    t.OnStep([&] {
        // The second tick brings the count to 2 and asks for completion. The jump calls OnStep a
        // third time, which asks again from inside the completion. That nested request must be
        // ignored, or it would recurse or run Then twice.
        if (++updates >= 2) t.Kill(true);  // also from the completing update itself
    });
    Tick(3);
    EXPECT_EQ(X(o), 10.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(updates, 3);  // the completing jump is one more update

    // From a sequence callback: the rest of the sequence runs, Then once.
    std::vector<std::string> log;
    engine::Sequence s = Tweens::Sequence();
    // The callback completes its own sequence while that sequence is still being evaluated. The
    // remaining entries of this loop and the whole second loop must still run in order, and the
    // second "a", which calls Complete again, must not start anything over.
    s.Call([&] {
         log.push_back("a");
         s.Complete();
     })
        .Wait(1)
        .Call([&] { log.push_back("b"); });
    s.Loops(2).Then([&] { log.push_back("done"); });
    Tick(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "a", "b", "done"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenFixture, TinyLoopingSequenceEndsAtOnce) {
    int calls = 0;
    engine::Sequence s = Tweens::Sequence();
    // A step of 100 s spans about 1e11 loops of this length. Running the callback for each would
    // hang the frame, so the sequence is expected to end after a single pass despite its endless
    // loop count.
    s.Wait(1e-9f).Call([&] { ++calls; });
    s.Loops(-1).RealTime();
    Tick(1, 100.0);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenFixture, CompleteBeforeTheFirstUpdateTakesTheStart) {
    GameObject* o = Make("A", {4, 0, 0});
    int completions = 0;
    Tween t = Tweens::MoveX(&o->transform(), 10, 1).Delay(2).Then([&] { ++completions; });
    // No frame has run and the two-second delay is still pending. Complete skips both, writes the
    // end value and calls Then immediately.
    t.Complete();
    EXPECT_EQ(X(o), 10.0f);
    EXPECT_EQ(completions, 1);
}

// ---- time scale -------------------------------------------------------------------------------

TEST_F(TweenFixture, UnscaledRunsWhileTimeIsStoppedAndScaledWaits) {
    GameObject* a = Make("Scaled");
    GameObject* b = Make("Unscaled");
    Tween scaled = Tweens::MoveX(&a->transform(), 10, 1).Ease(Ease::Linear);
    Tween unscaled = Tweens::MoveX(&b->transform(), 10, 1).Ease(Ease::Linear).RealTime();
    // The RealTime tween must ignore this scale, while the other one gets no time at all and keeps
    // Elapsed at 0.
    engine::Time::timeScale(0);
    Tick(5);
    EXPECT_EQ(X(a), 0.0f);
    EXPECT_FLOAT_EQ(scaled.Elapsed(), 0);
    EXPECT_NEAR(X(b), 5, 1e-4f);
    // At half speed four ticks give the scaled tween 0.2 s, so x = 2. The RealTime tween gets the
    // full 0.4 s on top of its 0.5 s and reaches 9.
    engine::Time::timeScale(0.5f);
    Tick(4);
    EXPECT_NEAR(X(a), 2, 1e-4f);
    EXPECT_NEAR(X(b), 9, 1e-4f);
    engine::Time::timeScale(1);
    Tick(1);
    EXPECT_EQ(X(b), 10.0f);
    EXPECT_FALSE(unscaled.IsActive());
    EXPECT_TRUE(scaled.IsActive());
}

// ---- delayed calls ----------------------------------------------------------------------------

TEST_F(TweenFixture, AfterFiresOnceAfterItsTime) {
    int fired = 0, killedFired = 0, looped = 0, unscaledFired = 0, scaledFired = 0;
    Tweens::After(0.5f, [&] { ++fired; });
    Tween killed = Tweens::After(0.3f, [&] { ++killedFired; });
    // A looping delayed call fires at the end of each loop, here at 0.2, 0.4 and 0.6 s.
    Tweens::After(0.2f, [&] { ++looped; }).Loops(3);
    Tick(2);
    // Killed at 0.2 s, before its 0.3 s are up, so the call must not happen later either.
    killed.Kill();
    Tick(2);
    EXPECT_EQ(fired, 0);
    // The tick that reaches 0.5 s; the check before it, at 0.4 s, proves that the call is not
    // early.
    Tick(1);
    EXPECT_EQ(fired, 1);
    Tick(10);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(killedFired, 0);
    EXPECT_EQ(looped, 3);

    engine::Time::timeScale(0);
    // The third argument makes the delay run on unscaled time, so this call fires with the clock
    // stopped while the next one waits.
    Tweens::After(0.2f, [&] { ++unscaledFired; }, true);
    Tween scaled = Tweens::After(0.2f, [&] { ++scaledFired; });
    Tick(3);
    EXPECT_EQ(unscaledFired, 1);
    EXPECT_EQ(scaledFired, 0);
    EXPECT_TRUE(scaled.IsActive());
}

// ---- targets ----------------------------------------------------------------------------------

TEST_F(TweenFixture, FreedTargetEndsTheTweenSilently) {
    // The three ways a target can vanish: its object is destroyed, just the component is
    // destroyed, or an ancestor takes the object with it.
    enum class Kind { Object, Component, Parent };
    for (Kind kind : {Kind::Object, Kind::Component, Kind::Parent}) {
        SCOPED_TRACE(static_cast<int>(kind));
        GameObject* parent = Make("P");
        GameObject* o = GameObject::Create("O", &parent->transform());
        auto* r = o->AddComponent<engine::SpriteRenderer>();
        int completions = 0, updates = 0;
        // The component case needs a tween whose target is the renderer itself, because a move
        // targets the transform, which outlives the renderer.
        Tween t = kind == Kind::Component ? Tweens::Fade(r, 0, 1) : Tweens::MoveX(&o->transform(), 10, 1);
        t.Then([&] { ++completions; }).OnStep([&] { ++updates; });
        Tick(3);
        ASSERT_EQ(updates, 3);
        if (kind == Kind::Object) GameObject::Destroy(o);
        if (kind == Kind::Component) GameObject::Destroy(r);
        if (kind == Kind::Parent) GameObject::Destroy(parent);
        Tick(1);  // still there during this frame's update, freed at its end
        EXPECT_EQ(updates, 4);
        // Long enough for a one-second tween to have finished, so zero completions shows that it
        // was dropped and did not simply run on.
        Tick(20);
        EXPECT_EQ(updates, 4);
        EXPECT_EQ(completions, 0);
        EXPECT_FALSE(t.IsActive());
        t.Kill(true);  // completing a dead tween does nothing
        EXPECT_EQ(completions, 0);
        // In the parent case the object is already gone and the pointer must not be used again. In
        // the other cases it is still alive and is removed here, so that the next round starts
        // without it.
        if (kind != Kind::Parent) GameObject::Destroy(parent);
        Tick(1);
    }
    // Tweens that lost their target must also leave the module's list, not just report themselves
    // inactive.
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenFixture, SceneChangeEndsTheTweensOfItsObjects) {
    LoadScene(R"({"objects":[{"name":"A","children":[{"name":"B"}]}]})", "First");
    GameObject* b = Find("A/B");
    ASSERT_NE(b, nullptr);
    int completions = 0, calls = 0;
    Tween move = Tweens::MoveX(&b->transform(), 5, 1).Then([&] { ++completions; });
    Tween call = Tweens::After(0.5f, [&] { ++calls; });  // no target: survives the change
    // Both tweens are partly done when the scene changes at 0.2 s. The ten ticks afterwards pass
    // the end of the move and the due time of the call, so the counters show which of them
    // survived.
    Tick(2);
    LoadScene(R"({"objects":[{"name":"C"}]})", "Second");
    Tick(10);
    EXPECT_FALSE(move.IsActive());
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(calls, 1);
}

TEST(TweenModuleSetup, HandlesOutliveTheirEngine) {
    // Lives outside the block so that the handle is still in use after the engine and its tween
    // module are destroyed.
    Tween t;
    {
        engine::Engine e({});
        t = Tweens::After(1, [] {});
        EXPECT_TRUE(t.IsActive());
    }
    EXPECT_FALSE(t.IsActive());
    // On a handle whose engine is gone, killing and configuring must do nothing, including the
    // chained calls.
    t.Kill(true);
    t.Ease(Ease::Linear).Play();
}

TEST_F(TweenFixture, FreedTargetInsideASequenceStopsOnlyItsTween) {
    GameObject* a = Make("A");
    GameObject* b = Make("B");
    int aDone = 0, bDone = 0, seqDone = 0, callback = 0;
    engine::Sequence s = Tweens::Sequence();
    // With places b's move at the same start as a's, so both cover 0 to 1 s and the callback
    // follows at 1 s.
    s.Add(Tweens::MoveX(&a->transform(), 10, 1).Ease(Ease::Linear).Then([&] { ++aDone; }))
        .With(Tweens::MoveX(&b->transform(), 10, 1).Ease(Ease::Linear).Then([&] { ++bDone; }))
        .Call([&] { ++callback; });
    s.Then([&] { ++seqDone; });
    Tick(3);
    // Only a's move loses its target. The sequence keeps its timeline: b still arrives, the
    // callback runs and the sequence completes, while a's own Then stays silent.
    GameObject::Destroy(a);
    Tick(10);
    EXPECT_EQ(aDone, 0);
    EXPECT_EQ(bDone, 1);
    EXPECT_EQ(callback, 1);
    EXPECT_EQ(seqDone, 1);
    EXPECT_EQ(X(b), 10.0f);
}

TEST_F(TweenFixture, KillByObjectOrComponent) {
    GameObject* a = Make("A");
    GameObject* b = Make("B");
    auto* ra = a->AddComponent<engine::SpriteRenderer>();
    int completions = 0;
    Tween moveA = Tweens::MoveX(&a->transform(), 10, 1).Ease(Ease::Linear);
    Tween fadeA = Tweens::Fade(ra, 0, 1).Ease(Ease::Linear).Then([&] { ++completions; });
    Tween moveB = Tweens::MoveX(&b->transform(), 10, 1).Ease(Ease::Linear);
    // A delayed call has no target of its own. TieTo gives it one, which is how Kill(b) finds it
    // further down.
    Tween free = Tweens::After(5, [] {}).TieTo(b);
    engine::Sequence s = Tweens::Sequence();
    Tween nestedA = Tweens::Scale(&a->transform(), 2, 1);
    s.Add(nestedA).Add(Tweens::Scale(&b->transform(), 2, 1));
    Tick(2);
    // Killing by component matches tweens on that renderer alone. Killing by object, below, also
    // matches tweens on the object's transform, including those nested in a sequence.
    EXPECT_EQ(Tweens::Kill(ra, true), 1);  // the fade only, jumping to its end
    EXPECT_EQ(ra->color.a, 0.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(moveA.IsActive());
    EXPECT_EQ(Tweens::Kill(a), 2);  // the move and the nested scale
    EXPECT_FALSE(moveA.IsActive());
    EXPECT_FALSE(nestedA.IsActive());
    // Losing one nested tween does not end the sequence, which still has b's scale to run.
    EXPECT_TRUE(s.IsActive());
    EXPECT_TRUE(moveB.IsActive());
    EXPECT_TRUE(free.IsActive());
    Tick(3);
    // The move on a was killed after two ticks and stays at 2, while b has had all five.
    EXPECT_NEAR(X(a), 2, 1e-4f);
    EXPECT_NEAR(X(b), 5, 1e-4f);
    EXPECT_EQ(Tweens::Kill(b), 3);  // move, delayed call, nested scale
    EXPECT_FALSE(free.IsActive());
}

TEST_F(TweenFixture, KillAllStopsEveryTopLevelTween) {
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete ? "complete" : "plain");
        GameObject* a = Make(complete ? "CA" : "KA");
        int completions = 0, calls = 0;
        Tween move = Tweens::MoveX(&a->transform(), 10, 1).Ease(Ease::Linear).Then([&] { ++completions; });
        Tween call = Tweens::After(5, [&] { ++calls; });  // no target
        engine::Sequence s = Tweens::Sequence();
        Tween nested = Tweens::ScaleX(&a->transform(), 3, 1).Ease(Ease::Linear);
        s.Add(nested);
        // Lasts 0.1 s and is finished after the two ticks below, so it must not be included in the
        // KillAll count.
        Tween done = Tweens::Ramp(0, 1, 0.1f, [](float) {});
        Tick(2);
        EXPECT_FALSE(done.IsActive());
        // The move, the delayed call and the sequence; the nested scale goes with its sequence.
        EXPECT_EQ(Tweens::KillAll(complete), 3);
        EXPECT_FALSE(move.IsActive());
        EXPECT_FALSE(call.IsActive());
        EXPECT_FALSE(s.IsActive());
        EXPECT_EQ(completions, complete ? 1 : 0);
        // Completing a delayed call runs it, even though its five seconds are far from over.
        EXPECT_EQ(calls, complete ? 1 : 0);
        EXPECT_NEAR(X(a), complete ? 10 : 2, complete ? 0 : 1e-4f);
        // The scale goes from 1 to 3, so after 0.2 s it stands at 1 + 2 * 0.2 = 1.4. Completing
        // the sequence must carry the nested tween to its end as well.
        EXPECT_NEAR(a->transform().localScale().x, complete ? 3 : 1.4f, complete ? 0 : 1e-4f);
        EXPECT_EQ(Tweens::ActiveCount(), 0u);
        EXPECT_EQ(Tweens::KillAll(complete), 0);
    }
}

// ---- sequences --------------------------------------------------------------------------------

TEST_F(TweenFixture, SequenceEventsInTimeOrderForAnyStepSize) {
    // Records which callback ran and in which frame, so that both order and timing can be
    // compared.
    struct Event {
        std::string name;
        std::int64_t frame;
    };
    // Event times: y 0.5, cb0.6 0.6, scale 0.75, x 1.0, cb1 1.0, cb2 1.5, done 1.5.
    const std::vector<std::pair<std::string, double>> expected = {
        {"y", 0.5}, {"cb0.6", 0.6}, {"scale", 0.75}, {"x", 1.0}, {"cb1", 1.0}, {"cb2", 1.5}, {"done", 1.5}};
    // The steps range from finer than the gaps between events to one that swallows the whole
    // sequence. Order must not depend on step size, even when all events fall into one frame.
    for (double dt : {0.1, 0.05, 0.25, 5.0}) {
        SCOPED_TRACE("dt " + std::to_string(dt));
        // Each step size gets a new engine, so no tween or object from the previous pass takes
        // part.
        RestartEngine();
        GameObject* o = Make("A");
        std::vector<Event> log;
        // Builds a callback that logs its name with the frame in which it fires. The inner lambda
        // must copy `name`, because that parameter is gone by the time the callback runs.
        auto note = [&](const char* name) { return [&log, name] { log.push_back({name, engine::Time::frameCount()}); }; };
        engine::Sequence s = Tweens::Sequence();
        // Add puts x at 0 to 1 s and the call after it at 1 s. With goes back to the start of the
        // last added tween, so y covers 0 to 0.5 s. Wait then extends the end to 1.5 s, where cb2
        // lands. At and CallAt take absolute times and do not move the end.
        s.Add(Tweens::MoveX(&o->transform(), 5, 1).Then(note("x")))
            .Call(note("cb1"))
            .With(Tweens::MoveY(&o->transform(), 3, 0.5f).Then(note("y")))
            .Wait(0.5f)
            .Call(note("cb2"))
            .At(0.25f, Tweens::Scale(&o->transform(), 2, 0.5f).Then(note("scale")))
            .CallAt(0.6f, note("cb0.6"));
        s.RealTime().Then(note("done"));
        EXPECT_FLOAT_EQ(s.Duration(), 1.5f);
        const std::int64_t start = engine::Time::frameCount();
        // Enough frames to reach 1.5 s plus two spare ones that would reveal repeated callbacks.
        // The small subtraction stops a quotient that rounds slightly above a whole number from
        // adding a frame.
        Tick(static_cast<int>(std::ceil(1.5 / dt - 1e-9)) + 2, dt);
        ASSERT_EQ(log.size(), expected.size());
        for (std::size_t i = 0; i < log.size(); ++i) {
            EXPECT_EQ(log[i].name, expected[i].first);
            // An event is due in the first frame whose time reaches it. With steps of 0.25 s the
            // call at 0.6 s belongs to frame 3, since 0.6 / 0.25 = 2.4, and shares it with the
            // scale ending at 0.75 s.
            auto frame = static_cast<std::int64_t>(std::ceil(expected[i].second / dt - 1e-6));
            EXPECT_EQ(log[i].frame - start, std::max<std::int64_t>(1, frame)) << log[i].name;
        }
        EXPECT_EQ(o->transform().position().x, 5.0f);
        EXPECT_EQ(o->transform().position().y, 3.0f);
        EXPECT_EQ(o->transform().localScale().x, 2.0f);
    }
}

TEST_F(TweenFixture, SequenceCallbacksOncePerLoopInOneBigStep) {
    std::vector<std::string> log;
    engine::Sequence s = Tweens::Sequence();
    // WaitFirst pushes everything already placed back by 0.25 s, and CallFirst then inserts at
    // time 0. The final times are p 0, a 0.25, b 0.75 and c 1.0, with the end at 1.25 s.
    s.Call([&] { log.push_back("a"); })
        .Wait(0.5f)
        .Call([&] { log.push_back("b"); })
        .Wait(0.5f)
        .CallAt(0.75f, [&] { log.push_back("c"); })
        .WaitFirst(0.25f)
        .CallFirst([&] { log.push_back("p"); });
    s.Loops(3).RealTime().Then([&] { log.push_back("done"); });
    // Passing false asks for the length of a single loop.
    EXPECT_FLOAT_EQ(s.Duration(false), 1.25f);
    // One step of 10 s covers all three loops, 3.75 s in total. Each callback must still run once
    // per loop, in order, with Then last.
    Tick(1, 10.0);
    const std::vector<std::string> once = {"p", "a", "b", "c"};
    std::vector<std::string> want;
    for (int i = 0; i < 3; ++i) want.insert(want.end(), once.begin(), once.end());
    want.push_back("done");
    EXPECT_EQ(log, want);
}

TEST_F(TweenFixture, SequenceLoopsReplayChainedMoves) {
    // One loop takes 2 s, so the columns at 2.5 and 3.5 s lie in the second loop. PingPong plays
    // the chain backwards there: the second move from 10 to 5, then the first from 5 to 0.
    const struct {
        Loop type;
        float at05, at15, at20, at25, at35, end;  // at20: just past the loop boundary
    } cases[] = {
        {Loop::Restart, 2.5f, 7.5f, 0, 2.5f, 7.5f, 10},
        {Loop::PingPong, 2.5f, 7.5f, 10, 7.5f, 2.5f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        GameObject* o = Make("A");
        engine::Sequence s = Tweens::Sequence();
        // The second move has no explicit start and must pick up 5 where the first one ends. On
        // Restart the object also has to return to 0, not to the start of the second move.
        s.Add(Tweens::MoveX(&o->transform(), 5, 1).Ease(Ease::Linear))
            .Add(Tweens::MoveX(&o->transform(), 10, 1).Ease(Ease::Linear));
        s.Loops(2, c.type);
        Tick(5);
        EXPECT_NEAR(X(o), c.at05, 1e-3f);
        Tick(10);
        EXPECT_NEAR(X(o), c.at15, 1e-3f);
        // Lands on the boundary at 2.0 s. Restart already shows the start of the new loop, while
        // PingPong turns around at 10.
        Tick(5);
        EXPECT_NEAR(X(o), c.at20, 1e-3f);
        Tick(5);
        EXPECT_NEAR(X(o), c.at25, 1e-3f);
        Tick(10);
        EXPECT_NEAR(X(o), c.at35, 1e-3f);
        Tick(5);
        EXPECT_EQ(X(o), c.end);
        EXPECT_FALSE(s.IsActive());
    }
}

TEST_F(TweenFixture, NestedTweensRunOnlyThroughTheirSequence) {
    GameObject* o = Make("A");
    Tween inner = Tweens::MoveX(&o->transform(), 10, 1).Ease(Ease::Linear);
    engine::Sequence s = Tweens::Sequence();
    // Once added, the tween belongs to the sequence and occupies 1 to 2 s. If it still ran by
    // itself, x would be 5 after the next five ticks.
    s.Wait(1).Add(inner);
    Tick(5);
    EXPECT_EQ(X(o), 0.0f);
    s.Pause();
    Tick(10);
    EXPECT_EQ(X(o), 0.0f);
    inner.Complete();  // ignored: the sequence drives it
    EXPECT_EQ(X(o), 0.0f);
    s.Play();
    // The sequence had reached 0.5 s before the pause, so ten more ticks bring it to 1.5 s, the
    // middle of the inner move.
    Tick(10);
    EXPECT_NEAR(X(o), 5, 1e-3f);
    // Structure is fixed once the sequence has started; the unchanged duration of 2 s shows that
    // the addition was refused.
    s.Add(Tweens::MoveY(&o->transform(), 1, 1));  // too late: ignored
    EXPECT_FLOAT_EQ(s.Duration(), 2);
    s.Kill(true);
    EXPECT_EQ(X(o), 10.0f);
}

TEST_F(TweenFixture, SequenceInsideSequence) {
    GameObject* o = Make("A");
    std::vector<std::string> log;
    engine::Sequence inner = Tweens::Sequence();
    inner.Add(Tweens::MoveX(&o->transform(), 4, 1).Ease(Ease::Linear))
        .Call([&] { log.push_back("inner"); });
    // Both loops count towards the inner length, so it fills two seconds of the outer sequence and
    // "end" comes after the backward loop.
    inner.Loops(2, Loop::PingPong);
    engine::Sequence outer = Tweens::Sequence();
    outer.Call([&] { log.push_back("start"); })
        .Add(inner)
        .Call([&] { log.push_back("end"); });
    Tick(5);
    EXPECT_NEAR(X(o), 2, 1e-3f);
    Tick(10);
    EXPECT_NEAR(X(o), 2, 1e-3f);  // inner's backward loop
    Tick(5);
    EXPECT_EQ(X(o), 0.0f);
    // The inner callback sits at its end: the forward loop reaches it, and the backward loop
    // starts on it.
    EXPECT_EQ(log, (std::vector<std::string>{"start", "inner", "inner", "end"}));
}

// ---- rotation ---------------------------------------------------------------------------------

TEST_F(TweenFixture, RotationModes) {
    // Shortest from 350 to 10 crosses 0 with a turn of 20 degrees, while Full goes back through
    // 180 with a turn of 340. From 0 to 720 Shortest has nothing to turn, yet the final angle must
    // still read 720.
    const struct {
        float from, to;
        Turn mode;
        float half;  // the angle halfway, mod 360
    } cases[] = {
        {0, 720, Turn::Full, 0},
        {350, 10, Turn::Shortest, 0},
        {350, 10, Turn::Full, 180},
        {10, 350, Turn::Shortest, 0},
        {0, 720, Turn::Shortest, 0},
        {30, 120, Turn::Shortest, 75},
    };
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE("row " + std::to_string(row++));
        GameObject* o = Make("R" + std::to_string(row));
        o->transform().rotation(c.from);
        Tweens::Rotate(&o->transform(), c.to, 2, c.mode).Ease(Ease::Linear);
        float shortest = std::abs(AngleDiff(c.to, c.from));
        // The total distance the object should cover in this mode, used to tell the long way round
        // from the short one.
        float turn = c.mode == Turn::Shortest ? shortest : std::abs(c.to - c.from);
        float prev = o->transform().rotation(), travelled = 0;
        // The fastest row turns 720 degrees in 20 steps, 36 per step. That stays below 180, so the
        // folded difference between two frames measures the real movement.
        for (int i = 1; i <= 20; ++i) {
            Tick();
            float now = o->transform().rotation();
            if (i < 20) travelled += std::abs(AngleDiff(now, prev));  // the last step may jump by turns
            if (i == 10) {
                // Compared after folding, because 360 and 0 are the same halfway direction.
                EXPECT_NEAR(AngleDiff(now, c.half), 0, 1e-2f);
            }
            prev = now;
        }
        EXPECT_EQ(o->transform().rotation(), c.to);
        // The sum holds 19 of the 20 equal steps, hence 95 percent of the full turn.
        EXPECT_NEAR(travelled, turn * 0.95f, 1e-2f);
    }
}

TEST_F(TweenFixture, FullTurnReachesSevenTwentyThroughThreeSixty) {
    GameObject* o = Make("R");
    Tweens::Rotate(&o->transform(), 720, 2, Turn::Full).Ease(Ease::Linear);
    std::vector<float> seen;
    for (int i = 0; i < 20; ++i) {
        Tick();
        seen.push_back(o->transform().rotation());
    }
    // A strictly rising series shows that the rotation is not wrapped into 0 to 360 on the way, so
    // tick 10 reads 360 and not 0.
    for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 1]);
    EXPECT_NEAR(seen[9], 360, 1e-2f);
    EXPECT_EQ(seen.back(), 720.0f);
}

TEST_F(TweenFixture, LocalRotateUnderARotatedParent) {
    GameObject* p = Make("P");
    p->transform().localRotation(45);
    GameObject* c = GameObject::Create("C", &p->transform());
    // The child's local angle must reach 90 while its parent turns underneath it, so the tween has
    // to work on the local value and not on the world angle, which both tweens change.
    Tweens::RotateLocal(&c->transform(), 90, 1).Ease(Ease::Linear);
    Tweens::Rotate(&p->transform(), 0, 1).Ease(Ease::Linear);
    Tick(10);
    EXPECT_EQ(c->transform().localRotation(), 90.0f);
    EXPECT_EQ(p->transform().rotation(), 0.0f);
}

// ---- shakes and punches -----------------------------------------------------------------------

TEST_F(TweenFixture, ShakeStaysInsideItsStrengthAndEndsAtTheStart) {
    enum class What { Position, Scale, Rotation };
    // Rows without the Vec3 overload pass just strength.x to the scalar one, yet y and z are still
    // checked. Their limits state that a scalar shake moves x and y equally and leaves z alone.
    const struct {
        What what;
        Vec3 strength;  // for rotation: x
        bool fadeOut;
        bool vec;  // the Vec3 overload
    } cases[] = {
        {What::Position, {2, 2, 0}, true, false}, {What::Position, {2, 0.5f, 0}, true, true},
        {What::Position, {1, 1, 1}, false, true}, {What::Position, {0.5f, 3, 0}, false, true},
        {What::Scale, {0.3f, 0.3f, 0}, true, false}, {What::Rotation, {25, 0, 0}, true, false},
    };
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE("row " + std::to_string(row++));
        GameObject* o = Make("S" + std::to_string(row), {3.5f, -1.25f, 2});
        // Neither position nor rotation starts at zero, so a shake that returned to the origin
        // instead of its start would be caught.
        o->transform().localRotation(10);
        engine::Transform& t = o->transform();
        // Reads the shaken property as a Vec3. Rotation goes into x with zeros beside it, which
        // lets the same per-axis checks serve all rows.
        auto read = [&]() -> Vec3 {
            if (c.what == What::Position) return t.localPosition();
            if (c.what == What::Scale) return t.localScale();
            return {t.localRotation(), 0, 0};
        };
        const Vec3 start = read();
        Tween tw;
        if (c.what == What::Position)
            tw = c.vec ? Tweens::Shake(&t, 1, c.strength, 10, 90, false, c.fadeOut)
                       : Tweens::Shake(&t, 1, c.strength.x, 10, 90, false, c.fadeOut);
        else if (c.what == What::Scale)
            tw = Tweens::ShakeScale(&t, 1, c.strength.x, 10, 90, c.fadeOut);
        else
            tw = Tweens::ShakeAngle(&t, 1, c.strength.x, 10, 90, c.fadeOut);
        float biggest = 0, early = 0, late = 0;
        for (int i = 1; i <= 50; ++i) {
            Tick(1, 0.02);
            Vec3 d = read() - start;
            EXPECT_LE(std::abs(d.x), c.strength.x + 1e-4f) << "frame " << i;
            EXPECT_LE(std::abs(d.y), c.strength.y + 1e-4f) << "frame " << i;
            EXPECT_LE(std::abs(d.z), c.strength.z + 1e-4f) << "frame " << i;
            float m = std::abs(d.x) / c.strength.x;
            biggest = std::max(biggest, m);
            // Compares the largest swing of the first 0.4 s with that of frames 40 to 49. Frame 50
            // is left out because the shake is back at its start there, which would prove nothing
            // about fading.
            if (i <= 20) early = std::max(early, m);
            if (i >= 40 && i < 50) late = std::max(late, m);
        }
        // Guards against a shake that satisfies the limits above by hardly moving.
        EXPECT_GT(biggest, 0.3f);
        if (c.fadeOut) {
            EXPECT_LT(late, early);
        }
        EXPECT_FALSE(tw.IsActive());
        Vec3 end = read();
        EXPECT_EQ(end.x, start.x);
        EXPECT_EQ(end.y, start.y);
        EXPECT_EQ(end.z, start.z);
    }
}

TEST(TweenShakePath, DirectionsTurnAwayByAtMostTheRandomness) {
    engine::Engine e({});
    const struct {
        Vec3 strength;
        float randomness;
    } cases[] = {{{1, 1, 0}, 90}, {{1, 1, 0}, 30}, {{1, 1, 1}, 30}, {{1, 1, 1}, 0}, {{2, 0.5f, 0}, 45}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.randomness);
        auto path = engine::ShakeTween::ShakePath(2, c.strength, 10, c.randomness, false);
        ASSERT_EQ(path.size(), 22u);  // start, 20 turns, back at the start
        EXPECT_EQ(path.front(), Vec3{});
        EXPECT_EQ(path.back(), Vec3{});
        // Divides out the strength per axis so that each turning point becomes a direction of
        // length 1. An axis with zero strength yields 0 instead of a division by zero.
        auto unit = [&](Vec3 v) {
            return Vec3{v.x / c.strength.x, v.y / c.strength.y, c.strength.z != 0 ? v.z / c.strength.z : 0};
        };
        for (std::size_t i = 1; i + 1 < path.size(); ++i) {
            Vec3 d = unit(path[i]);
            EXPECT_NEAR(d.Length(), 1, 1e-4f);  // no fade: full strength
            // The point before the first turn is the origin, which has no direction to compare
            // with.
            if (i == 1) continue;
            Vec3 p = unit(path[i - 1]);
            float dot = d.x * p.x + d.y * p.y + d.z * p.z;
            // Each turn points opposite to the previous one, deviating by at most the randomness,
            // so the dot product is at most -cos(randomness). At 0 degrees that forces an exact
            // reversal, -1; at 30 degrees the limit is about -0.866, and at 90 degrees 0.
            EXPECT_LE(dot, -std::cos(c.randomness * engine::kDeg2Rad) + 1e-3f) << "turn " << i;
        }
    }
}

TEST(TweenShakePath, FadesOutAndRepeatsForTheSameSeed) {
    engine::Engine e({});
    engine::Random::InitState(7);
    auto a = engine::ShakeTween::ShakePath(1, {1, 1, 0}, 10, 90, true);
    engine::Random::InitState(7);
    auto b = engine::ShakeTween::ShakePath(1, {1, 1, 0}, 10, 90, true);
    // Made without reseeding, so it continues the random stream and must differ from the first
    // two.
    auto c = engine::ShakeTween::ShakePath(1, {1, 1, 0}, 10, 90, true);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    ASSERT_EQ(a.size(), 12u);
    // Ten turns and the two ends make 12 points. The strength falls linearly with the index: 10/11
    // at the first turn and 1/11 at the last.
    for (std::size_t i = 1; i + 1 < a.size(); ++i) EXPECT_NEAR(a[i].Length(), 1 - i / 11.0f, 1e-4f);
}

TEST_F(TweenFixture, PunchSwingsOutAndBack) {
    for (float elasticity : {1.0f, 0.0f}) {
        SCOPED_TRACE(elasticity);
        GameObject* o = Make("P");
        // A punch of 0.5 on a scale of 1 peaks at 1.5. Elasticity decides how far it swings to the
        // other side: with 1 it must drop below 0.7, with 0 it must not go under the starting
        // scale.
        Tween t = Tweens::PunchScale(&o->transform(), {0.5f, 0.5f, 0}, 1, 5, elasticity);
        float high = 1, low = 1;
        int first = -1;  // frame of the first peak
        for (int i = 1; i <= 100; ++i) {
            Tick(1, 0.01);
            float s = o->transform().localScale().x;
            if (s > high) {
                high = s;
                // Records new highs during the first quarter only, so a value above 0 means that
                // the punch starts outwards right away.
                if (i <= 25) first = i;
            }
            low = std::min(low, s);
        }
        EXPECT_NEAR(high, 1.5f, 0.02f);
        EXPECT_GT(first, 0);
        if (elasticity == 1) {
            EXPECT_LT(low, 0.7f);
        } else {
            EXPECT_GE(low, 1.0f - 1e-5f);
        }
        EXPECT_EQ(o->transform().localScale(), (Vec3{1, 1, 1}));
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(TweenFixture, SnappedShakeLandsOnWholeUnits) {
    GameObject* o = Make("S", {0, 0, 0});
    Tweens::Shake(&o->transform(), 1, 3, 10, 90, true);
    // Nine ticks keep every sample inside the one-second shake, so the whole numbers come from
    // snapping and not from the return to the start at zero.
    for (int i = 0; i < 9; ++i) {
        Tick();
        Vec3 p = o->transform().localPosition();
        EXPECT_EQ(p.x, std::round(p.x));
        EXPECT_EQ(p.y, std::round(p.y));
    }
}

// ---- other targets and generic tweens ---------------------------------------------------------

TEST_F(TweenFixture, ComponentAndUiTweensEndExactly) {
    GameObject* canvas = Make("Canvas", {}, true);
    canvas->AddComponent<engine::Canvas>();
    auto* group = canvas->AddComponent<engine::CanvasGroup>();
    GameObject* ui = GameObject::Create("Img", &canvas->transform(), true);
    auto* img = ui->AddComponent<engine::Image>();
    GameObject* label = GameObject::Create("Label", &canvas->transform(), true);
    auto* text = label->AddComponent<engine::Text>();
    GameObject* sprite = Make("Sprite");
    auto* sr = sprite->AddComponent<engine::SpriteRenderer>();
    // The offset and the scale of 2 make world and local values differ: world x 14 is local (14 -
    // 10) / 2 = 2.
    GameObject* parent = Make("Parent", {10, 0, 0});
    parent->transform().localScale({2, 2, 1});
    GameObject* child = GameObject::Create("Child", &parent->transform());
    engine::RectTransform* rect = ui->rectTransform();
    ASSERT_NE(rect, nullptr);

    // Rows share their objects and build on each other, so their order matters. The first leaves
    // the anchor at 100, which is why anchorX passes 75 on its way to 50. After worldMove the
    // child's local position is (2, 3), so the local moves pass 1 and 2. Local y then ends at 1,
    // which is world y 2, and worldMoveY passes 1.
    const struct {
        const char* name;
        // Wrapped in a function so that each tween is created when its row runs; created together,
        // they would all advance at once.
        std::function<Tween()> start;
        std::function<float()> read;
        float half, end;
    } cases[] = {
        {"anchor", [&] { return Tweens::Anchor(rect, {100, -40}, 1); }, [&] { return rect->anchoredPosition.y; }, -20, -40},
        {"anchorX", [&] { return Tweens::AnchorX(rect, 50, 1); }, [&] { return rect->anchoredPosition.x; }, 75, 50},
        {"anchorY", [&] { return Tweens::AnchorY(rect, 0, 1); }, [&] { return rect->anchoredPosition.y; }, -20, 0},
        {"imageFade", [&] { return Tweens::Fade(img, 0.2f, 1); }, [&] { return img->color.a; }, 0.6f, 0.2f},
        {"textFade", [&] { return Tweens::Fade(text, 0, 1); }, [&] { return text->color.a; }, 0.5f, 0},
        {"groupFade", [&] { return Tweens::Fade(group, 0.5f, 1); }, [&] { return group->alpha; }, 0.75f, 0.5f},
        {"spriteFade", [&] { return Tweens::Fade(sr, 0.3f, 1); }, [&] { return sr->color.a; }, 0.65f, 0.3f},
        {"imageColor", [&] { return Tweens::Tint(img, {0, 0.5f, 1, 1}, 1); }, [&] { return img->color.g; }, 0.75f, 0.5f},
        {"spriteColor", [&] { return Tweens::Tint(sr, {0.1f, 0, 0, 0.3f}, 1); }, [&] { return sr->color.r; }, 0.55f, 0.1f},
        {"worldMove", [&] { return Tweens::Move(&child->transform(), {14, 6, 0}, 1); }, [&] { return child->transform().position().y; }, 3, 6},
        {"localMove", [&] { return Tweens::MoveLocalX(&child->transform(), 0, 1); }, [&] { return child->transform().localPosition().x; }, 1, 0},
        {"localMoveY", [&] { return Tweens::MoveLocalY(&child->transform(), 1, 1); }, [&] { return child->transform().localPosition().y; }, 2, 1},
        {"worldMoveY", [&] { return Tweens::MoveY(&child->transform(), 0, 1); }, [&] { return child->transform().position().y; }, 1, 0},
        {"scale", [&] { return Tweens::Scale(&sprite->transform(), 3, 1); }, [&] { return sprite->transform().localScale().y; }, 2, 3},
        {"scaleX", [&] { return Tweens::ScaleX(&sprite->transform(), 1, 1); }, [&] { return sprite->transform().localScale().x; }, 2, 1},
        {"scaleY", [&] { return Tweens::ScaleY(&sprite->transform(), 2, 1); }, [&] { return sprite->transform().localScale().y; }, 2.5f, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Tween t = c.start().Ease(Ease::Linear);
        ASSERT_TRUE(t.valid());
        Tick(5);
        EXPECT_NEAR(c.read(), c.half, 1e-4f);
        Tick(5);
        EXPECT_EQ(c.read(), c.end);
        EXPECT_FALSE(t.IsActive());
    }
    EXPECT_EQ(child->transform().localPosition().x, 0.0f);  // the world moves went through the parent's scale
}

TEST_F(TweenFixture, GenericValuesAndRamp) {
    Vec2 v{1, 1};
    engine::Color col{0, 0, 0, 1};
    float seen = -1;
    int floatCalls = 0;
    // Value reads its start through the getter and writes through the setter, so v runs from (1,
    // 1) to (3, -1) and is (2, 0) halfway. Ramp below takes both ends as arguments and needs just
    // a setter.
    Tweens::Value([&] { return v; }, [&](Vec2 x) { v = x; }, Vec2{3, -1}, 1).Ease(Ease::Linear);
    Tweens::Value([&] { return col; }, [&](engine::Color x) { col = x; }, engine::Color{1, 0.5f, 0, 0}, 1).Ease(Ease::Linear);
    Tweens::Ramp(10, 20, 1, [&](float x) {
        seen = x;
        ++floatCalls;
    }).Ease(Ease::Linear);
    Tick(5);
    EXPECT_NEAR(v.x, 2, 1e-4f);
    EXPECT_NEAR(v.y, 0, 1e-4f);
    EXPECT_NEAR(col.g, 0.25f, 1e-4f);
    EXPECT_NEAR(col.a, 0.5f, 1e-4f);
    EXPECT_NEAR(seen, 15, 1e-4f);
    Tick(5);
    EXPECT_EQ(v, (Vec2{3, -1}));
    EXPECT_EQ(col.r, 1.0f);
    EXPECT_EQ(col.a, 0.0f);
    EXPECT_EQ(seen, 20.0f);
    // One call per tick and none at creation.
    EXPECT_EQ(floatCalls, 10);
}

TEST_F(TweenFixture, BadInputGivesEmptyHandles) {
    // A missing target yields a handle that is not valid instead of a tween that would fail on its
    // first update.
    Tween t = Tweens::Move(nullptr, {1, 1, 0}, 1);
    EXPECT_FALSE(t.valid());
    t.Ease(Ease::Linear).Loops(3).Then([] {});  // harmless on an empty handle
    t.Kill(true);
    EXPECT_FALSE(Tweens::Value(std::function<float()>(), [](float) {}, 1.0f, 1).valid());
    // The cast picks the Graphic overload, since a bare nullptr does not say which kind of target
    // is meant.
    EXPECT_FALSE(Tweens::Fade(static_cast<engine::Graphic*>(nullptr), 0, 1).valid());
    EXPECT_EQ(Tweens::Kill(static_cast<GameObject*>(nullptr)), 0);

    // Zero and negative durations end at the first update.
    GameObject* o = Make("Z");
    int done = 0;
    Tweens::MoveX(&o->transform(), 4, 0).Then([&] { ++done; });
    // Without a positive duration an endless loop has no length to repeat, so it too ends at the
    // first update and calls Then once.
    Tweens::MoveY(&o->transform(), 2, -1).Loops(-1).Then([&] { ++done; });
    Tick();
    EXPECT_EQ(o->transform().position(), (Vec3{4, 2, 0}));
    EXPECT_EQ(done, 2);

    // A sequence refuses itself, a running tween and a tween already nested.
    Tween running = Tweens::MoveX(&o->transform(), 0, 1);
    // This tick starts `running`, which is what makes the sequence refuse it below.
    Tick();
    engine::Sequence s = Tweens::Sequence();
    s.Add(s).Add(running);
    Tween inner = Tweens::Scale(&o->transform(), 2, 1);
    engine::Sequence other = Tweens::Sequence();
    other.Add(inner);
    s.Add(inner);
    // Had any of the three been accepted, the length would be above 0. The other sequence keeps
    // the tween it took first.
    EXPECT_FLOAT_EQ(s.Duration(), 0);
    EXPECT_FLOAT_EQ(other.Duration(), 1);
}

TEST(TweenModuleSetup, EachEngineHasItsOwnModule) {
    engine::Engine a({});
    auto* ma = a.GetModule<engine::TweenModule>();
    ASSERT_NE(ma, nullptr);
    {
        // Created while the first engine is still alive. Tweens made now must go to this engine's
        // module, as the count of 1 shows.
        engine::Engine b({});
        auto* mb = b.GetModule<engine::TweenModule>();
        ASSERT_NE(mb, nullptr);
        EXPECT_NE(ma, mb);
        Tweens::After(1, [] {});
        EXPECT_EQ(mb->activeCount(), 1u);
    }
    // The first engine's module must hold no trace of the call made under the second one, also
    // after that engine is gone.
    EXPECT_EQ(ma->activeCount(), 0u);
}
