/*
 * Checks events wired in scene data, whose calls name a target and a method, and the plain Event
 * raised from code. The bound tests load one scene in SetUp, raise an event on Src and read what
 * EventTarget's methods wrote to the shared Calls() log. The last test needs no scene: its
 * handlers change the list while it is being raised and write to a local log.
 */
#include <gtest/gtest.h>

#include "engine/core/Event.h"
#include "engine/core/Registry.h"
#include "tests/support/SceneFixture.h"

using namespace engine;

namespace {

// The log lives as long as the process, so entries would carry over from one test to the next;
// SetUp clears it before each bound test.
std::vector<std::string>& Calls() {
    static std::vector<std::string> c;
    return c;
}

class EventSource : public Component {
public:
    BoundEvent onFire;
    BoundEventT<int> onCount;
    static void Bind(ClassBinder<EventSource>& b) { b.field("onFire", &EventSource::onFire).field("onCount", &EventSource::onCount); }
};
ENGINE_REGISTER_COMPONENT(EventSource);

class EventTarget : public Component {
public:
    void Ping() { Calls().push_back("Ping"); }
    void Add(int n) { Calls().push_back("Add " + std::to_string(n)); }
    void Say(std::string s) { Calls().push_back("Say " + s); }
    void Point(GameObject* o) { Calls().push_back("Point " + (o ? o->name : std::string("null"))); }
    static void Bind(ClassBinder<EventTarget>& b) {
        b.method("Ping", &EventTarget::Ping).method("Add", &EventTarget::Add).method("Say", &EventTarget::Say).method("Point", &EventTarget::Point);
    }
};
ENGINE_REGISTER_COMPONENT(EventTarget);

class BoundEventTest : public cwtest::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        Calls().clear();
        // A target is an object with a component, as in Dst#EventTarget, or an object alone. Panel
        // has no components, so SetActive acts on the object itself and leaves no entry in the
        // log.
        LoadScene(R"({"objects": [
          {"name": "Src", "components": [{"type": "EventSource",
             "onFire": [{"target": "Dst#EventTarget", "method": "Ping"},
                        {"target": "Dst", "method": "Say", "arg": "hello"},
                        {"target": "Dst", "method": "Point", "arg": "Src"},
                        {"target": "Panel", "method": "SetActive", "arg": false}],
             "onCount": [{"target": "Dst", "method": "Add"}, {"target": "Dst", "method": "Add", "arg": 7}]}]},
          {"name": "Dst", "components": [{"type": "EventTarget"}]},
          {"name": "Panel"}]})");
        src = Get<EventSource>("Src");
    }
    EventSource* src = nullptr;
};

TEST_F(BoundEventTest, BoundCallsRunFirstThenListenersInOrder) {
    src->onFire.AddListener([] { Calls().push_back("listener 1"); });
    src->onFire.AddListener([] { Calls().push_back("listener 2"); });
    src->onFire.Invoke();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Ping", "Say hello", "Point Src", "listener 1", "listener 2"}));
    EXPECT_FALSE(Find("Panel")->activeSelf());
}

TEST_F(BoundEventTest, RemoveAllListenersKeepsBoundCalls) {
    src->onFire.AddListener([] { Calls().push_back("listener"); });
    src->onFire.RemoveAllListeners();
    src->onFire.Invoke();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Ping", "Say hello", "Point Src"}));
    // Four, although the log shows three entries: the SetActive call counts too but writes
    // nothing.
    EXPECT_EQ(src->onFire.GetPersistentEventCount(), 4);
}

TEST_F(BoundEventTest, EventArgumentReachesCallsWithoutAFixedOne) {
    src->onCount.Invoke(3);
    // The first call has no arg and gets the raised 3; the second keeps its own 7.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Add 3", "Add 7"}));
}

TEST_F(BoundEventTest, CallsToADestroyedTargetAreSkipped) {
    GameObject::Destroy(Find("Dst"));
    StepFrames(1);
    src->onFire.Invoke();
    EXPECT_TRUE(Calls().empty());
}

TEST(EventTest, AddingAndRemovingDuringARaiseIsSafe) {
    Event<int> ev;
    std::vector<std::string> seen;
    // Declared ahead of both handlers because the first captures it by reference; it gets its real
    // value when the second is added, before the raise.
    Event<int>::Token second = 0;
    ev += [&](int v) {
        seen.push_back("first " + std::to_string(v));
        ev -= second;                                          // removed before it runs
        ev += [&](int w) { seen.push_back("late " + std::to_string(w)); };  // runs from the next raise
    };
    second = ev += [&](int v) { seen.push_back("second " + std::to_string(v)); };
    ev.Invoke(1);
    EXPECT_EQ(seen, std::vector<std::string>{"first 1"});
    seen.clear();
    ev.Invoke(2);
    // This raise adds one more late handler, but only the one added by the first raise runs, so
    // "late 2" appears once.
    EXPECT_EQ(seen, (std::vector<std::string>{"first 2", "late 2"}));
}

}  // namespace
