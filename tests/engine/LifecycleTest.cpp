/*
 * Loads small JSON scenes, steps whole frames and compares the hook calls made by probe components
 * with the exact order expected. The probes append to one static log that outlives each test;
 * Take() returns it and empties it, so an expectation covers just what happened since the Take()
 * before. A Take() whose result is unused is a step of its own: it throws away the records of the
 * setup.
 */
#include <algorithm>
#include <gtest/gtest.h>

#include "engine/core/Registry.h"
#include "tests/support/SceneFixture.h"

using namespace engine;

namespace {

std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

// Records every hook with its object's name.
class LifeProbe : public Component {
public:
    std::string id;
    static void Bind(ClassBinder<LifeProbe>& b) { b.field("id", &LifeProbe::id); }
    void Awake() override { Log().push_back(id + ".Awake"); }
    void OnEnable() override { Log().push_back(id + ".OnEnable"); }
    void Start() override { Log().push_back(id + ".Start"); }
    void Update() override { Log().push_back(id + ".Update"); }
    void OnDisable() override { Log().push_back(id + ".OnDisable"); }
    void OnDestroy() override { Log().push_back(id + ".OnDestroy"); }
};
ENGINE_REGISTER_COMPONENT(LifeProbe);

// Same hooks with an earlier execution order.
class EarlyProbe : public LifeProbe {
public:
    static void Bind(ClassBinder<EarlyProbe>& b) { b.base<LifeProbe>().order(-10); }
};
ENGINE_REGISTER_COMPONENT(EarlyProbe);

// Switches other probes on and off from its Update, by object name ("+B" enables B's second
// probe, "-A" disables A's probe, "~A" disables then enables it again).
class Switcher : public Component {
public:
    std::string id, actions;
    static void Bind(ClassBinder<Switcher>& b) { b.field("id", &Switcher::id).field("actions", &Switcher::actions); }
    void Update() override {
        Log().push_back(id + ".Update");
        // Reads the string in pairs, a sign and a one-letter object name: "~A-B" is '~' on A at i
        // = 0, then '-' on B at i = 2. The bound leaves out an unpaired last character, so the
        // lone "-" in the scene of the pass test does nothing.
        for (std::size_t i = 0; i + 1 < actions.size(); i += 2) {
            // For B the list holds b and b2, so front() is b and back() is b2; for A both are the
            // same probe. The name must exist in the scene, because the result of Find is
            // dereferenced at once.
            auto probes = GameObject::Find(std::string(1, actions[i + 1]))->GetComponents<LifeProbe>();
            if (actions[i] == '+') probes.back()->enabled(true);
            if (actions[i] == '-') probes.front()->enabled(false);
            if (actions[i] == '~') probes.front()->enabled(false), probes.front()->enabled(true);
        }
    }
};
ENGINE_REGISTER_COMPONENT(Switcher);

// Defines LateUpdate only.
class LateOnly : public Component {
public:
    static void Bind(ClassBinder<LateOnly>&) {}
    void LateUpdate() override { Log().push_back("late"); }
};
ENGINE_REGISTER_COMPONENT(LateOnly);

class LifecycleTest : public cwtest::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        Log().clear();
    }
    std::vector<std::string> Take() {
        // auto drops the reference, so this is a copy that the clear below leaves intact.
        auto out = Log();
        Log().clear();
        return out;
    }
};

const char* kTwoLevels = R"({"objects": [
  {"name": "A", "components": [{"type": "LifeProbe", "id": "a"}],
   "children": [{"name": "A1", "components": [{"type": "LifeProbe", "id": "a1"}]}]},
  {"name": "B", "components": [{"type": "LifeProbe", "id": "b"}, {"type": "LifeProbe", "id": "b2", "enabled": false}]},
  {"name": "Hidden", "active": false, "components": [{"type": "LifeProbe", "id": "h"}]}
]})";

TEST_F(LifecycleTest, LoadRunsAwakeEnableDepthFirstThenStartBeforeFirstUpdate) {
    LoadScene(kTwoLevels);
    // b2 is disabled but sits on an active object, so it gets Awake without OnEnable; h gets
    // neither while its object is inactive.
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.Awake", "a.OnEnable", "a1.Awake", "a1.OnEnable", "b.Awake", "b.OnEnable", "b2.Awake"}));
    StepFrames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.Start", "a1.Start", "b.Start", "a.Update", "a1.Update", "b.Update"}));
    StepFrames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.Update", "a1.Update", "b.Update"}));
}

TEST_F(LifecycleTest, LateActivationAwakesOnceAndStartsBeforeItsNextUpdate) {
    LoadScene(kTwoLevels);
    StepFrames(1);
    Take();
    Find("Hidden")->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"h.Awake", "h.OnEnable"}));
    StepFrames(1);
    // h joins the frame's Start step ahead of the Update pass, so it gets Start and its first
    // Update in the same frame.
    EXPECT_EQ(Take(), (std::vector<std::string>{"h.Start", "a.Update", "a1.Update", "b.Update", "h.Update"}));
    Find("Hidden")->SetActive(false);
    Find("Hidden")->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"h.OnDisable", "h.OnEnable"}));  // no second Awake or Start
}

TEST_F(LifecycleTest, DeactivationDisablesTheSubtreeAndDestroyIsDeferred) {
    LoadScene(kTwoLevels);
    StepFrames(1);
    Take();
    Find("A")->SetActive(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.OnDisable", "a1.OnDisable"}));
    EXPECT_FALSE(Find("A/A1")->activeInHierarchy());
    EXPECT_TRUE(Find("A/A1")->activeSelf());
    StepFrames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"b.Update"}));

    GameObject::Destroy(Find("B"));
    EXPECT_TRUE(Take().empty());  // nothing until the end of the frame
    StepFrames(1);
    // B still gets its Update in the frame that destroys it. b2 was awake but never enabled, so it
    // gets OnDestroy with no OnDisable before it.
    EXPECT_EQ(Take(), (std::vector<std::string>{"b.Update", "b.OnDisable", "b.OnDestroy", "b2.OnDestroy"}));
    EXPECT_EQ(engine->scene().FindByPath("B"), nullptr);
}

TEST_F(LifecycleTest, EnablingAComponentCallsOnEnableAndStart) {
    LoadScene(kTwoLevels);
    StepFrames(1);
    Take();
    auto probes = Find("B")->GetComponents<LifeProbe>();
    ASSERT_EQ(probes.size(), 2u);
    // OnEnable runs inside this call, while Start waits for the next frame. Awake is not logged
    // again because b2 had it at load.
    probes[1]->enabled(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"b2.OnEnable"}));
    StepFrames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"b2.Start", "a.Update", "a1.Update", "b.Update", "b2.Update"}));
}

TEST_F(LifecycleTest, LowerExecutionOrderRunsFirstInEveryPhase) {
    LoadScene(R"({"objects": [
      {"name": "X", "components": [{"type": "LifeProbe", "id": "x"}]},
      {"name": "Y", "components": [{"type": "EarlyProbe", "id": "y"}]}]})");
    // X comes first in the scene, yet y leads because of its order of -10. The order sorts
    // components, not hooks: y finishes Awake and OnEnable before x begins.
    EXPECT_EQ(Take(), (std::vector<std::string>{"y.Awake", "y.OnEnable", "x.Awake", "x.OnEnable"}));
    StepFrames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"y.Start", "x.Start", "y.Update", "x.Update"}));
}

// The Update pass: what a component switches on or off during it, before or after the switcher
// in the order, counts from that moment; a component switched off and on again keeps its place.
TEST_F(LifecycleTest, ComponentsSwitchedDuringThePassCountFromThatMoment) {
    struct Case {
        const char* off;  // the object whose first probe is off before the frame, or ""
        const char* actions;
        std::vector<std::string> updates;
    };
    // Each case gives the object switched off beforehand, the switches made from s, and the
    // Updates expected in that one frame. In "~A-B", a has had its turn and gets no second one,
    // and b goes off before its own.
    const Case cases[] = {
        {"", "-A", {"a.Update", "s.Update", "b.Update"}},   // A comes earlier: already visited
        {"", "-B", {"a.Update", "s.Update"}},               // B comes later: skipped
        {"", "+B", {"a.Update", "s.Update", "b.Update"}},   // B's second probe is not started yet
        {"", "~B", {"a.Update", "s.Update", "b.Update"}},   // off and on: visited once, in place
        {"", "~A-B", {"a.Update", "s.Update"}},
        {"A", "+A", {"s.Update", "b.Update"}},              // joins before the cursor: next frame
        {"B", "+B", {"a.Update", "s.Update"}},              // b2 joins unstarted
        {"B", "~B", {"a.Update", "s.Update", "b.Update"}},  // b joins after the cursor: visited
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.actions);
        LoadScene(std::string(R"({"objects": [
          {"name": "A", "components": [{"type": "LifeProbe", "id": "a"}]},
          {"name": "S", "components": [{"type": "Switcher", "id": "s", "actions": "-"}]},
          {"name": "B", "components": [{"type": "LifeProbe", "id": "b"}, {"type": "LifeProbe", "id": "b2", "enabled": false}]}]})"));
        StepFrames(1);
        // The switches are set only after a frame has run, so a and b have had their Start and can
        // be visited as soon as they are enabled again. b2 has not, which is why "+B" adds no
        // Update of b2 in this frame.
        Find("S")->GetComponent<Switcher>()->actions = c.actions;
        if (*c.off) Find(c.off)->GetComponents<LifeProbe>().front()->enabled(false);
        Take();
        StepFrames(1);
        std::vector<std::string> updates;
        for (auto& line : Take())
            if (line.ends_with(".Update")) updates.push_back(line);
        EXPECT_EQ(updates, c.updates);
    }
}

TEST_F(LifecycleTest, PassesVisitOnlyTheTypesThatDefineTheirHook) {
    EXPECT_EQ(TypeRegistry::Get().Find<LateOnly>()->hooks, unsigned(kHookLateUpdate));
    // The mask records per-frame passes: LifeProbe also overrides Start and OnEnable, yet the
    // Update bit is the only one set.
    EXPECT_EQ(TypeRegistry::Get().Find<LifeProbe>()->hooks, unsigned(kHookUpdate));
    EXPECT_EQ(TypeRegistry::Get().Find<EarlyProbe>()->hooks, unsigned(kHookUpdate));  // inherited
    LoadScene(R"({"objects": [{"name": "L", "components": [{"type": "LateOnly"}]}]})");
    StepFrames(2);
    EXPECT_EQ(Take(), (std::vector<std::string>{"late", "late"}));
    Find("L")->SetActive(false);
    StepFrames(1);
    EXPECT_TRUE(Take().empty());
    Find("L")->SetActive(true);
    StepFrames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"late"}));
}

TEST_F(LifecycleTest, SceneChangeDestroysTheOldSceneButNotThePersistentRoot) {
    LoadScene(R"({"objects": [{"name": "Keep", "components": [{"type": "LifeProbe", "id": "k"}]},
                              {"name": "Gone", "components": [{"type": "LifeProbe", "id": "g"}]}]})");
    StepFrames(1);
    engine->KeepAcrossScenes(Find("Keep"));
    Take();
    LoadScene(R"({"objects": [{"name": "New", "components": [{"type": "LifeProbe", "id": "n"}]}]})", "Other");
    // The old scene is torn down before the new one wakes. k does not appear here and gets no
    // second Start below, so the kept object simply carries on.
    EXPECT_EQ(Take(), (std::vector<std::string>{"g.OnDisable", "g.OnDestroy", "n.Awake", "n.OnEnable"}));
    StepFrames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"n.Start", "k.Update", "n.Update"}));
    EXPECT_NE(Find("Keep"), nullptr);
}

TEST_F(LifecycleTest, TimeScaleCapsFixedStepsPerFrame) {
    LoadScene(R"({"objects": []})");
    auto steps = [&](float scale) {
        Time::timeScale(scale);
        auto before = engine->time().physicsSteps;
        StepFrames(1);
        return engine->time().physicsSteps - before;
    };
    EXPECT_EQ(steps(0), 0u);
    // At 60 frames a second, 25 times speed asks for 25/60 = 0.417 s, or about 20 steps of 0.02 s,
    // and the cap holds it to 16. The lost time must not pile up: carried over, it would push the
    // total of the 60 normal frames below past its tolerance of 1.
    EXPECT_EQ(steps(25), 16u);
    EXPECT_EQ(steps(25), 16u);
    Time::timeScale(1);
    int total = 0;
    for (int i = 0; i < 60; ++i) total += static_cast<int>(steps(1));
    EXPECT_NEAR(total, 50, 1);  // one second of 0.02 s steps
}

TEST(RandomTest, RangesKeepTheirEnds) {
    Random r(7);
    bool sawMin = false;
    for (int i = 0; i < 2000; ++i) {
        int v = r.NextInt(3, 6);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 6);
        sawMin |= v == 3;
        float f = r.NextFloat(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_TRUE(sawMin);
    EXPECT_EQ(r.NextInt(5, 5), 5);
    Random a(99), b(99);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.NextInt(0, 1000), b.NextInt(0, 1000));
}

}  // namespace

TEST_F(LifecycleTest, AnEngineClosedWithDestroysStillQueuedFreesEachObjectOnce) {
    LoadScene(kTwoLevels);
    StepFrames(1);
    engine::GameObject::Destroy(Find("A/A1"));
    engine::GameObject::Destroy(Get<LifeProbe>("B"));
    Take();
    engine.reset();  // the scene goes before the queue would have run
    // The log is a static outside the engine, so it can still be read. A count of 1 rules out both
    // a missed and a repeated OnDestroy, for the queued object and for the queued component.
    auto log = Take();
    EXPECT_EQ(std::count(log.begin(), log.end(), "a1.OnDestroy"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "b.OnDestroy"), 1);
}
