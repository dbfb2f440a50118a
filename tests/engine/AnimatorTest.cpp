/*
 * Runs an animation state machine, built from scene JSON, frame by frame and compares its state,
 * its history and the animated values with numbers worked out by hand. A state plays a recipe of
 * steps one after another; at the end it loops, goes on to its next state or simply stays.
 * SetTrigger and SetBool only store a value, which a later frame uses to choose a transition,
 * whereas Play switches at once. A trigger stays set until a transition takes it or a reset clears
 * it. Steps move linearly unless they name an ease.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorModule.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "tests/support/SceneFixture.h"

namespace {

using engine::Animator;

// A box with the states the tests drive: Pop (on a trigger, from any state, then back to Idle),
// Open/Closed (a bool, then a trigger that only Open listens to) and two fades.
const char* kBoxScene = R"({"objects":[
  {"name":"Box","components":[
    {"type":"SpriteRenderer","color":[1,1,1,1]},
    {"type":"Animator","defaultState":"Idle",
     "states":[
       {"name":"Idle"},
       {"name":"Pop","recipe":[{"op":"scale","to":[1.2,1.2],"duration":0.2},{"op":"scale","to":1,"duration":0.2}],"next":"Idle"},
       {"name":"Open","recipe":[{"op":"move","by":[0,50],"duration":0.5}]},
       {"name":"Closed"},
       {"name":"FadeOut","recipe":[{"op":"fade","to":0,"duration":0.3}]},
       {"name":"FadeOutEased","recipe":[{"op":"fade","to":0,"duration":0.3,"ease":"in"}]}
     ],
     "transitions":[
       {"from":"Any","to":"Pop","trigger":"pop"},
       {"from":"Idle","to":"Open","bool":"open","value":true},
       {"from":"Open","to":"Closed","trigger":"close"}
     ]}
  ]}
]})";

class AnimatorTest : public cwtest::SceneFixture {
protected:
    // Looked up on each call, because loading a scene again replaces the object and an old pointer
    // would be left dangling.
    Animator* box() { return Get<Animator>("Box"); }
    // Counts the history entries equal to the given text, such as state:Pop. The history records
    // inputs as well as entered states, so a trigger can be counted apart from the state it leads
    // to.
    int Count(const std::string& entry) {
        auto& h = box()->history();
        return static_cast<int>(std::count(h.begin(), h.end(), entry));
    }
};

TEST_F(AnimatorTest, StartsInTheDefaultState) {
    LoadScene(kBoxScene);
    ASSERT_NE(box(), nullptr);
    EXPECT_EQ(box()->currentState(), "Idle");
    EXPECT_EQ(box()->history(), std::vector<std::string>{"state:Idle"});
}

TEST_F(AnimatorTest, TriggerIsConsumedByTheTransition) {
    LoadScene(kBoxScene);
    box()->SetTrigger("pop");
    EXPECT_TRUE(box()->GetTrigger("pop"));
    // SetTrigger only sets a flag; the frame is what takes the transition and clears it.
    StepFrames(1);
    EXPECT_EQ(box()->currentState(), "Pop");
    EXPECT_FALSE(box()->GetTrigger("pop"));
    // Pop runs 0.4 s, then goes on to Idle and stays there.
    StepSeconds(0.6);
    EXPECT_EQ(box()->currentState(), "Idle");
    EXPECT_EQ(Count("state:Pop"), 1);
    // The transition to Pop also applies from Idle, so a trigger that had not been used up would
    // add a second state:Pop here.
    EXPECT_EQ(box()->history(), (std::vector<std::string>{"state:Idle", "trigger:pop", "state:Pop", "state:Idle"}));
}

TEST_F(AnimatorTest, SettingATriggerTwiceIsOneTrigger) {
    LoadScene(kBoxScene);
    box()->SetTrigger("pop");
    box()->SetTrigger("pop");
    // A trigger is a flag and not a counter. One second is more than twice Pop's 0.4 s, so a
    // remembered second trigger would have had time to start Pop again.
    StepSeconds(1.0);
    EXPECT_EQ(Count("trigger:pop"), 2);
    EXPECT_EQ(Count("state:Pop"), 1);
    EXPECT_FALSE(box()->GetTrigger("pop"));
}

TEST_F(AnimatorTest, ResetTriggerPreventsTheTransition) {
    LoadScene(kBoxScene);
    box()->SetTrigger("pop");
    box()->ResetTrigger("pop");
    StepFrames(5);
    EXPECT_EQ(box()->currentState(), "Idle");
    EXPECT_EQ(Count("state:Pop"), 0);
    EXPECT_EQ(Count("reset:pop"), 1);
}

TEST_F(AnimatorTest, UnusedTriggerStaysSetUntilAStateTakesIt) {
    LoadScene(kBoxScene);
    box()->SetTrigger("close");  // only Open has a transition on it
    StepFrames(10);
    EXPECT_EQ(box()->currentState(), "Idle");
    EXPECT_TRUE(box()->GetTrigger("close"));
    // Now both inputs are set, yet the first frame ends in Open and only the second reaches
    // Closed: a state entered through a transition has its own transitions looked at on the next
    // frame.
    box()->SetBool("open", true);
    StepFrames(1);
    EXPECT_EQ(box()->currentState(), "Open");
    StepFrames(1);
    EXPECT_EQ(box()->currentState(), "Closed");
    EXPECT_FALSE(box()->GetTrigger("close"));
    EXPECT_EQ(Count("bool:open=true"), 1);
}

TEST_F(AnimatorTest, BoolTransitionFromAnyDoesNotRestartItsState) {
    LoadScene(R"({"objects":[{"name":"Lamp","components":[{"type":"Animator",
        "states":[{"name":"Off"},{"name":"Glow","recipe":[{"op":"scale","to":2,"duration":0.4}]}],
        "transitions":[{"from":"Any","to":"Glow","bool":"glow"},{"from":"Glow","to":"Off","bool":"glow","value":false}]}]}]})");
    auto* a = Get<Animator>("Lamp");
    a->SetBool("glow", true);
    // After 0.2 s of 0.4 s the scale is halfway from 1 to 2, which is 1.5. The bool stays true all
    // the while, so a transition from Any that re-entered its own target would show up as more
    // than one state:Glow.
    StepFrames(3, 0.1);  // enters Glow, then 0.2 s of it
    EXPECT_EQ(a->currentState(), "Glow");
    EXPECT_NEAR(Find("Lamp")->transform().localScale().x, 1.5f, 1e-4);
    auto& h = a->history();
    EXPECT_EQ(std::count(h.begin(), h.end(), "state:Glow"), 1);
    a->SetBool("glow", false);
    StepFrames(1, 0.1);
    EXPECT_EQ(a->currentState(), "Off");
}

TEST_F(AnimatorTest, PlayJumpsAtOnce) {
    LoadScene(kBoxScene);
    box()->Play("FadeOut");
    EXPECT_EQ(box()->currentState(), "FadeOut");
    EXPECT_EQ(box()->history().back(), "state:FadeOut");
    // An unknown name must leave the running state alone.
    box()->Play("NoSuchState");
    EXPECT_EQ(box()->currentState(), "FadeOut");
}

TEST_F(AnimatorTest, FadeAlphaAtChosenTimes) {
    LoadScene(kBoxScene);
    auto* sr = Get<engine::SpriteRenderer>("Box");
    // Three frames are 0.15 s, half of the fade, so the linear one is at 0.5. The eased one
    // follows the square of the progress: 0.5 * 0.5 = 0.25 is covered and 0.75 is left. Ten frames
    // run past the end, where alpha must stay at 0.
    const struct {
        const char* state;
        int frames;  // of 0.05 s
        float alpha;
    } cases[] = {
        {"FadeOut", 0, 1.0f},       {"FadeOut", 1, 1 - 0.05f / 0.3f}, {"FadeOut", 3, 0.5f},
        {"FadeOut", 5, 1 - 0.25f / 0.3f}, {"FadeOut", 6, 0.0f},      {"FadeOut", 10, 0.0f},
        {"FadeOutEased", 3, 0.75f}, {"FadeOutEased", 6, 0.0f},
    };
    for (auto& c : cases) {
        // A fade starts from the alpha it finds, so the value left by the previous case has to be
        // put back first.
        sr->color.a = 1;
        // Play enters the state immediately and restarts it if it is already running, so no frame
        // is spent on entry and n frames are exactly n * 0.05 s of fade.
        box()->Play(c.state);
        StepFrames(c.frames, 0.05);
        EXPECT_NEAR(sr->color.a, c.alpha, 1e-4) << c.state << " after " << c.frames << " frames";
    }
    EXPECT_TRUE(box()->stateFinished());
}

TEST_F(AnimatorTest, FadePrefersTheCanvasGroupOverTheImage) {
    LoadScene(R"({"objects":[{"name":"Panel","rect":{"size":[200,100]},"components":[
        {"type":"CanvasGroup"},{"type":"Image"},
        {"type":"Animator","states":[{"name":"Hide","recipe":[{"op":"fade","to":0.2,"duration":0.4}]}]}]}]})");
    // No defaultState is given, so the first state plays from the load. 0.2 s of 0.4 s is half of
    // the way from 1 to 0.2, which leaves alpha at 0.6.
    StepFrames(2, 0.1);
    EXPECT_NEAR(Get<engine::CanvasGroup>("Panel")->alpha, 1 - 0.8f * 0.5f, 1e-4);
    // With a CanvasGroup on the object the image's own colour must not change, or the panel would
    // be faded twice.
    EXPECT_FLOAT_EQ(Get<engine::Image>("Panel")->color.a, 1);
}

TEST_F(AnimatorTest, UnscaledAnimatorRunsAtTimeScaleZero) {
    LoadScene(R"({"objects":[
      {"name":"Scaled","components":[{"type":"SpriteRenderer"},
        {"type":"Animator","states":[{"name":"Idle"},{"name":"FadeOut","recipe":[{"op":"fade","to":0,"duration":0.3}]}]}]},
      {"name":"Unscaled","components":[{"type":"SpriteRenderer"},
        {"type":"Animator","unscaledTime":true,"states":[{"name":"Idle"},{"name":"FadeOut","recipe":[{"op":"fade","to":0,"duration":0.3}]}]}]}
    ]})");
    engine::Time::timeScale(0);
    Get<Animator>("Scaled")->Play("FadeOut");
    Get<Animator>("Unscaled")->Play("FadeOut");
    // The unscaled animator sees 0.15 s of its 0.3 s fade and reaches 0.5; the other one gets no
    // time at all and stays at 1.
    StepFrames(3, 0.05);
    EXPECT_FLOAT_EQ(Get<engine::SpriteRenderer>("Scaled")->color.a, 1);
    EXPECT_NEAR(Get<engine::SpriteRenderer>("Unscaled")->color.a, 0.5f, 1e-4);
}

TEST_F(AnimatorTest, MoveUsesAnchoredPositionForUiAndLocalPositionOtherwise) {
    LoadScene(R"({"objects":[
      {"name":"World","transform":{"position":[1,2,3]},"components":[
        {"type":"Animator","states":[{"name":"Go","recipe":[{"op":"move","by":[0,50],"duration":0.5}]}]}]},
      {"name":"Ui","rect":{"anchoredPosition":[10,20]},"components":[
        {"type":"Animator","states":[{"name":"Go","recipe":[{"op":"move","to":[110,20],"duration":0.5,"ease":"out"}]}]}]}
    ]})");
    // World moves by an offset from where it stands: 2 + 50 * 0.5 = 27, with x and z untouched. Ui
    // eases out, so half of the time covers 1 - 0.5 * 0.5 = 0.75 of the way from 10 to 110, which
    // is 85.
    StepFrames(5, 0.05);  // halfway
    engine::Vec3 p = Find("World")->transform().localPosition();
    EXPECT_NEAR(p.x, 1, 1e-4);
    EXPECT_NEAR(p.y, 27, 1e-3);
    EXPECT_NEAR(p.z, 3, 1e-4);
    EXPECT_NEAR(Find("Ui")->rectTransform()->anchoredPosition.x, 10 + 100 * 0.75f, 1e-3);
    // These 0.5 s go well past the end of both moves, so the values must stop at 2 + 50 = 52 and
    // at 110.
    StepFrames(10, 0.05);
    EXPECT_NEAR(Find("World")->transform().localPosition().y, 52, 1e-3);
    EXPECT_NEAR(Find("Ui")->rectTransform()->anchoredPosition.x, 110, 1e-3);
}

TEST_F(AnimatorTest, LoopingStateCarriesTimeIntoTheNextRound) {
    LoadScene(R"({"objects":[{"name":"Spinner","components":[
        {"type":"Animator","states":[{"name":"Spin","loop":true,"recipe":[{"op":"rotate","by":90,"duration":0.5}]}]}]}]})");
    StepFrames(25, 0.05);  // 1.25 s: two rounds and a half
    // Each round starts from the angle the last one reached: 2.5 * 90 = 225. Going back to the
    // first angle would give only 45.
    EXPECT_NEAR(Find("Spinner")->transform().localRotation(), 225, 1e-2);
    EXPECT_FALSE(Get<Animator>("Spinner")->stateFinished());
}

TEST_F(AnimatorTest, RecipeEndGoesToNextWithTheLeftoverTime) {
    LoadScene(R"({"objects":[{"name":"Chain","components":[{"type":"Animator","states":[
        {"name":"A","recipe":[{"op":"wait","duration":0.1}],"next":"B"},
        {"name":"B","recipe":[{"op":"scale","to":3,"duration":0.2}],"next":"C"},
        {"name":"C"}]}]}]})");
    StepFrames(1, 0.2);  // 0.1 s of A, then 0.1 s of B
    auto* a = Get<Animator>("Chain");
    EXPECT_EQ(a->currentState(), "B");
    // B has used 0.1 s of its 0.2 s, so the scale is halfway from 1 to 3.
    EXPECT_NEAR(Find("Chain")->transform().localScale().x, 2, 1e-4);
    // The state's time counts from its own entry, so it holds the leftover 0.1 s and not the whole
    // 0.2 s frame.
    EXPECT_NEAR(a->stateTime(), 0.1f, 1e-4);
    // B needs only half of this frame. Its scale has to be set to the final 3 before C takes over,
    // since C has no step that would finish it.
    StepFrames(1, 0.2);
    EXPECT_EQ(a->currentState(), "C");
    EXPECT_NEAR(Find("Chain")->transform().localScale().y, 3, 1e-4);
    EXPECT_EQ(a->history(), (std::vector<std::string>{"state:A", "state:B", "state:C"}));
}

TEST_F(AnimatorTest, ActiveStepSwitchesATargetAtOnce) {
    LoadScene(R"({"objects":[{"name":"Root","components":[{"type":"Animator","states":[
        {"name":"Idle"},
        {"name":"Hide","recipe":[{"op":"active","value":false,"target":"Badge"},{"op":"wait","duration":1}]}]}],
      "children":[{"name":"Badge"}]}]})");
    auto* a = Get<Animator>("Root");
    a->Play("Hide");
    // The active step has no duration, so Play applies it before it returns and no frame is
    // needed.
    EXPECT_FALSE(Find("Root/Badge")->activeSelf());
    a->Play("Idle");
    // Leaving a state does not undo what its steps did; Badge stays off until something turns it
    // on.
    EXPECT_FALSE(Find("Root/Badge")->activeSelf());
}

TEST_F(AnimatorTest, DeactivatingItsOwnObjectStopsTheAnimatorAndEnableRestartsIt) {
    LoadScene(R"({"objects":[{"name":"Toast","components":[{"type":"Animator","states":[
        {"name":"Show","recipe":[{"op":"scale","to":2,"duration":0.2},{"op":"active","value":false},{"op":"scale","to":5,"duration":0.2}]}]}]}]})");
    // The first scale ends after 0.2 s, then the active step switches off the animator's own
    // object. The step to 5 after it must not run, neither in that frame nor later.
    StepFrames(3, 0.1);
    auto* o = Find("Toast");
    EXPECT_FALSE(o->activeSelf());
    EXPECT_NEAR(o->transform().localScale().x, 2, 1e-4);
    StepFrames(3, 0.1);
    EXPECT_NEAR(o->transform().localScale().x, 2, 1e-4);  // no longer animated
    // The scale left by the first run is put back by hand, because enabling restarts the state but
    // does not restore values. From 1, the first step is at 1.5 after 0.1 s of 0.2 s.
    o->transform().localScale({1, 1, 1});
    o->SetActive(true);
    // Enabling enters the state right away, before any frame has passed.
    EXPECT_EQ(Get<Animator>("Toast")->currentState(), "Show");
    StepFrames(1, 0.1);
    EXPECT_NEAR(o->transform().localScale().x, 1.5f, 1e-4);
}

TEST_F(AnimatorTest, SpriteStepSwapsTheSpriteOfAnImage) {
    LoadScene(R"({"objects":[{"name":"Icon","rect":{},"components":[{"type":"Image"},{"type":"Animator"}]}]})");
    // Only the sprite's identity is compared, so it needs no image. This variable owns it, while
    // the step is given a plain pointer, so it has to stay alive for as long as the step is used.
    auto sprite = engine::Sprite::FromImage(nullptr, 100, {0.5f, 0.5f}, "star");
    auto* a = Get<Animator>("Icon");
    engine::AnimatorState s;
    s.name = "Star";
    engine::AnimStep step;
    step.op = engine::AnimOp::Sprite;
    step.sprite = sprite.get();
    s.recipe.push_back(step);
    // The animator was loaded without states; Play must find one that was added later.
    a->states.push_back(s);
    a->Play("Star");
    EXPECT_EQ(Get<engine::Image>("Icon")->sprite, sprite.get());
}

TEST_F(AnimatorTest, BoundSceneCallSetsATrigger) {
    LoadScene(R"({"objects":[{"name":"Box","components":[
        {"type":"Animator","states":[{"name":"Idle"},{"name":"Pop"}],"transitions":[{"to":"Pop","trigger":"pop"}]}]}]})");
    // Goes the way of a call written in scene data: the type and the method are found by name and
    // the argument is passed as a generic value. The transition in this scene names no from state
    // and must still fire from Idle.
    const engine::TypeInfo* t = engine::TypeRegistry::Get().Find("Animator");
    ASSERT_NE(t, nullptr);
    const engine::MethodInfo* m = t->FindMethod("SetTrigger");
    ASSERT_NE(m, nullptr);
    m->call(Get<Animator>("Box"), engine::ArgValue{std::string("pop")});
    StepFrames(1);
    EXPECT_EQ(Get<Animator>("Box")->currentState(), "Pop");
}

TEST_F(AnimatorTest, DisabledAnimatorDoesNotRun) {
    LoadScene(kBoxScene);
    box()->enabled(false);
    box()->SetTrigger("pop");
    StepFrames(3);
    EXPECT_EQ(box()->currentState(), "Idle");
    // Disabling takes the animator off the module's list, so frames do not reach it.
    EXPECT_EQ(engine->GetModule<engine::AnimatorModule>()->count(), 0u);
    // The trigger set while disabled must survive the enabling and be taken on the first frame
    // after it.
    box()->enabled(true);
    StepFrames(1);
    EXPECT_EQ(box()->currentState(), "Pop");
}

// The state and transition lists are public: changes made while a state runs or after it ended
// take effect on the next frame.
TEST_F(AnimatorTest, ListsChangedAtRunTimeTakeEffect) {
    // Each change gets the live animator and edits its lists by index, where states[0] is Idle and
    // transitions[0] leads from Any to Pop. The changes are plain function pointers, so the
    // lambdas cannot capture anything.
    const struct {
        const char* name;
        void (*change)(Animator&);
        const char* trigger;  // set after the change, or null
        const char* expected;
    } cases[] = {
        {"an ended state gets a next", [](Animator& a) { a.states[0].next = "Closed"; }, nullptr, "Closed"},
        {"a state put before it, then a next",
         [](Animator& a) {
             // Putting Early in front moves Idle from index 0 to 1. An animator that remembered
             // only the index would now take itself to be in Early and go to Open instead of
             // FadeOut.
             a.states.insert(a.states.begin(), engine::AnimatorState{"Early", {}, false, "Open"});
             a.states[1].next = "FadeOut";
         },
         nullptr, "FadeOut"},
        {"its state removed", [](Animator& a) { a.states.erase(a.states.begin()); }, nullptr, "Idle"},
        {"a transition's target changed", [](Animator& a) { a.transitions[0].to = "Closed"; }, "pop", "Closed"},
        {"a transition added",
         [](Animator& a) { a.transitions.push_back({"Idle", "FadeOut", "fade", "", true}); }, "fade", "FadeOut"},
        {"a transition's trigger renamed", [](Animator& a) { a.transitions[0].trigger = "burst"; }, "pop", "Idle"},
    };
    for (auto& c : cases) {
        LoadScene(kBoxScene);
        StepFrames(3);  // Idle has no recipe: it ended on entry
        ASSERT_TRUE(box()->stateFinished()) << c.name;
        c.change(*box());
        // Set after the change, so the next frame judges the trigger by the edited transitions.
        if (c.trigger) box()->SetTrigger(c.trigger);
        const float before = box()->stateTime();
        StepFrames(2, 0.05);
        EXPECT_EQ(box()->currentState(), c.expected) << c.name;
        // Where the state should not change, its time must also run on by 2 * 0.05 = 0.1 s;
        // re-entering Idle would have set it back.
        if (std::string(c.expected) == "Idle") {
            EXPECT_NEAR(box()->stateTime() - before, 0.1f, 1e-5) << c.name;
        }
    }
}

TEST_F(AnimatorTest, EndedStateMadeToLoopPlaysItsRecipeAgain) {
    LoadScene(kBoxScene);
    box()->Play("Pop");
    // Pop is already running when its next is cleared, so at its end, after 0.4 s, it has to stay
    // instead of going to Idle.
    box()->states[1].next.clear();
    StepSeconds(0.6);  // Pop ran to its end and stays
    ASSERT_EQ(box()->currentState(), "Pop");
    ASSERT_TRUE(box()->stateFinished());
    auto& tr = Find("Box")->transform();
    EXPECT_NEAR(tr.localScale().x, 1.0f, 1e-4);
    // The state has already ended, so looping has to wake it up. Left finished it would keep the
    // scale at 1, while a replayed recipe passes 1.05 within these 0.1 s on its way to 1.2.
    box()->states[1].loop = true;
    StepFrames(2, 0.05);
    EXPECT_GT(tr.localScale().x, 1.05f);
    EXPECT_EQ(box()->currentState(), "Pop");
}

TEST_F(AnimatorTest, BrokenStateDataFailsTheLoad) {
    // Each entry breaks one rule of the data: state names are unique, defaultState, next and to
    // name existing states, durations are not negative, a transition has a trigger or a bool, and
    // unknown fields are refused. The message is only a part of the expected error, so the text
    // around it is free to change.
    const struct {
        const char* component;
        const char* message;
    } cases[] = {
        {R"({"type":"Animator","states":[{"name":"A","recipe":[{"op":"spin"}]}]})", "unknown enum value 'spin'"},
        {R"({"type":"Animator","states":[{"name":"A","recipe":[{"op":"fade","duration":1}]}]})", "fade needs \"to\""},
        {R"({"type":"Animator","states":[{"name":"A","recipe":[{"op":"move","by":3}]}]})", "move takes [x, y]"},
        {R"({"type":"Animator","states":[{"name":"A","recipe":[{"op":"wait","duration":-1}]}]})", "must not be negative"},
        {R"({"type":"Animator","states":[{"name":"A","recipe":[{"op":"scale","to":"big"}]}]})", "expected a number or [x, y]"},
        {R"({"type":"Animator","states":[{"name":"A"},{"name":"A"}]})", "two states are named 'A'"},
        {R"({"type":"Animator","states":[{"name":"A","next":"B"}]})", "no state 'B'"},
        {R"({"type":"Animator","states":[{"name":"A"}],"defaultState":"Z"})", "no state 'Z'"},
        {R"({"type":"Animator","states":[{"name":"A"}],"transitions":[{"to":"Q","trigger":"t"}]})", "no state 'Q'"},
        {R"({"type":"Animator","states":[{"name":"A"}],"transitions":[{"to":"A"}]})", "needs a \"trigger\" or a \"bool\""},
        {R"({"type":"Animator","states":[{"name":"A","speed":2}]})", "unknown field 'speed'"},
    };
    for (auto& c : cases) {
        auto errors = LoadSceneErrors(std::string(R"({"objects":[{"name":"Box","components":[)") + c.component + "]}]}");
        // The errors are joined, so the expected part may stand in any of them. A load without
        // errors leaves the text empty and fails the check as well.
        std::string all;
        for (auto& e : errors) all += e + "\n";
        EXPECT_NE(all.find(c.message), std::string::npos) << c.component << "\n gave: " << all;
    }
}

}  // namespace
