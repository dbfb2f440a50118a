// Rewarded videos from the local ad network: watched to the end, closed early, failing to
// fetch, failing to show and with no network, each with its events in order and at most one
// reward; the advertisement screen is driven through the real input path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/LocalAdNetwork.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tests/support/InputDriver.h"
#include "tests/support/SceneFixture.h"

namespace cw = ::engine;

namespace {

// A game-side user of the network: starts it with the build's key, fetches the build's unit,
// shows the video from its button while one is ready and pays 75 once per rewarded video.
class AdsTest_Offer : public cw::Component {
public:
    cw::Button* button = nullptr;
    std::vector<std::string> log;

    // The handlers are attached before Start, so the started event, which asks for the first
    // video, cannot be missed. The key must also be set first, because a network without a key
    // does not start.
    void Awake() override {
        net = cw::LocalAdNetwork::Current();
        unit = cw::Engine::Get().build().GetString("adUnitId");
        Listen();
        if (button) button->onClick.AddListener([this] { Show(); });
        net->SetKey(cw::Engine::Get().build().GetString("adNetworkKey"));
        net->Start();
    }
    // The handlers capture this, and the network outlives the scene, so without this step a later
    // event would call into a destroyed component.
    void OnDestroy() override { Unlisten(); }
    void Update() override {
        // Refreshed every frame, so the button takes clicks only while a video is ready; Show
        // relies on this and does not check for itself.
        if (button) button->interactable(net->HasVideo(unit));
    }
    void Show() {
        paid = false;
        net->Present(unit);
        // Logged once Present has returned. Events are delivered later, so this entry comes before
        // opened or present failed in the expected logs.
        log.push_back("present called");
    }
    // The events keep the fetching going: started, closed and presentFailed each ask for the next
    // video. fetchFailed only logs, so after a failed fetch somebody else has to call Fetch again.
    void Listen() {
        add(net->started, [this] {
            log.push_back("started");
            net->Fetch(unit);
        });
        add(net->fetched, [this](const std::string& u) { log.push_back("fetched " + u); });
        add(net->fetchFailed, [this](const std::string&, cw::AdFailure f) { log.push_back(std::string("fetch failed: ") + cw::AdFailureName(f)); });
        add(net->opened, [this](const std::string&) { log.push_back("opened"); });
        add(net->presentFailed, [this](const std::string&, cw::AdFailure f) {
            log.push_back(std::string("present failed: ") + cw::AdFailureName(f));
            net->Fetch(unit);
        });
        add(net->tapped, [this](const std::string&) { log.push_back("tapped"); });
        add(net->rewarded, [this](const std::string&, const std::string&, int) {
            log.push_back("rewarded");
            // A repeated rewarded event for the same video is still logged but pays nothing.
            if (paid) return;
            paid = true;
            auto& store = cw::Engine::Get().store();
            store.SetFloat("Money", store.GetFloat("Money") + 75);
        });
        add(net->revenue, [this](const std::string&, double) { log.push_back("revenue"); });
        add(net->closed, [this](const std::string&) {
            log.push_back("closed");
            net->Fetch(unit);
        });
    }
    // Subscribes fn and stores a closure that removes it again by its token. The closure keeps a
    // reference to the event, so the network must still exist when Unlisten runs.
    template <class E, class F> void add(E& event, F fn) {
        auto token = event += fn;
        drops.push_back([&event, token] { event -= token; });
    }
    void Unlisten() {
        for (auto& d : drops) d();
        drops.clear();
    }
    cw::LocalAdNetwork* net = nullptr;
    std::string unit;
    // Starts as true, so a reward that arrives without a Show pays nothing; Show clears it for
    // each new video.
    bool paid = true;
    std::vector<std::function<void()>> drops;
    // Makes button settable from scene data, where a reference is written as the object's path,
    // then # and the component type.
    static void Bind(cw::ClassBinder<AdsTest_Offer>& b) { b.field("button", &AdsTest_Offer::button); }
};
ENGINE_REGISTER_COMPONENT(AdsTest_Offer);

const char* kScene = R"({"objects":[
  {"name":"Canvas","rect":{"stretch":true},"components":[{"type":"Canvas"}],"children":[
    {"name":"Watch","rect":{"size":[300,120]},"components":[{"type":"Image"},{"type":"Button"}]}]},
  {"name":"Offer","components":[{"type":"AdsTest_Offer","button":"Canvas/Watch#Button"}]}
]})";

using Log = std::vector<std::string>;

// The offer belongs to the loaded scene and net to the engine. After a scene change offer must not
// be used, and after an engine restart Open has to run again to renew both pointers.
class Ads : public cwtest::SceneFixture {
protected:
    void Open() {
        LoadScene(kScene);
        offer = Get<AdsTest_Offer>("Offer");
        net = engine->GetModule<cw::LocalAdNetwork>();
        ASSERT_NE(net, nullptr);
        unit = engine->build().GetString("adUnitId");
    }
    // Steps the game until a video for the unit is ready. False means the limit ran out first, so
    // tests assert the result before they click.
    bool Ready() { return StepUntil([&] { return net->HasVideo(unit); }, 3); }
    float Money() { return engine->store().GetFloat("Money"); }
    AdsTest_Offer* offer = nullptr;
    cw::LocalAdNetwork* net = nullptr;
    std::string unit;
};

TEST_F(Ads, WatchedToTheEndPaysOnceInRealTime) {
    Open();
    ASSERT_TRUE(Ready());
    EXPECT_EQ(offer->log, (Log{"started", "fetched " + unit}));
    engine->time().timeScale = 0;  // a paused game: the video still counts real seconds
    ClickOn("Canvas/Watch");
    ASSERT_TRUE(net->showing());
    // Delivered after the frame's pointer events, not inside the call.
    EXPECT_EQ(offer->log, (Log{"started", "fetched " + unit, "present called", "opened", "revenue"}));
    EXPECT_EQ(Shown("AdScreen/Countdown"), "Reward in 5 s");
    // Two of the five seconds pass although timeScale is 0, so 5 - 2 = 3 are left on the
    // countdown.
    StepSeconds(2);
    EXPECT_EQ(Shown("AdScreen/Countdown"), "Reward in 3 s");
    // The screen covers the scene: the scene's button under it gets nothing.
    ClickOn("Canvas/Watch");
    EXPECT_EQ(offer->log.back(), "revenue");
    ClickOn("AdScreen/Offer");
    // 2 s and 3.1 s make 5.1 s, just past the five needed, so the reward arrives while the screen
    // is still open.
    StepSeconds(3.1);
    EXPECT_EQ(Shown("AdScreen/Countdown"), "Reward earned: close the video");
    EXPECT_FLOAT_EQ(Money(), 75);
    // Staying on the screen after the reward must not earn another one: the money is still 75 at
    // the close.
    StepSeconds(3);
    ClickOn("AdScreen/Close");
    EXPECT_FALSE(net->showing());
    EXPECT_EQ(Find("AdScreen"), nullptr);
    EXPECT_EQ(offer->log, (Log{"started", "fetched " + unit, "present called", "opened", "revenue", "tapped", "rewarded", "closed"}));
    EXPECT_FLOAT_EQ(Money(), 75);
    // The next video is fetched after the close, and pays again.
    ASSERT_TRUE(Ready());
    ClickOn("Canvas/Watch");
    StepSeconds(5.1);
    ClickOn("AdScreen/Close");
    EXPECT_FLOAT_EQ(Money(), 150);
}

TEST_F(Ads, ClosedEarlyGivesNoReward) {
    Open();
    ASSERT_TRUE(Ready());
    ClickOn("Canvas/Watch");
    // The video is closed after 2 of its 5 seconds. The 6 s that follow are longer than a whole
    // video, so a countdown still running in the background would show up as a reward.
    StepSeconds(2);
    ClickOn("AdScreen/Close");
    StepSeconds(6);
    EXPECT_EQ(offer->log, (Log{"started", "fetched " + unit, "present called", "opened", "revenue", "closed", "fetched " + unit}));
    EXPECT_FLOAT_EQ(Money(), 0);
}

TEST_F(Ads, TheScreenStaysAcrossASceneChange) {
    Open();
    ASSERT_TRUE(Ready());
    ClickOn("Canvas/Watch");
    StepSeconds(1);
    // The scene with the Offer is replaced here, so the rest of the test looks only at net. 1 s
    // before and 4.1 s after the change add up to 5.1 s, which shows that the countdown went on.
    LoadScene(R"({"objects":[]})", "Other");
    StepSeconds(4.1);
    ASSERT_TRUE(net->showing());
    EXPECT_EQ(Shown("AdScreen/Countdown"), "Reward earned: close the video");
    ClickOn("AdScreen/Close");
    EXPECT_FALSE(net->showing());
}

TEST_F(Ads, AScreenDestroyedByOtherCodeCountsAsClosed) {
    Open();
    ASSERT_TRUE(Ready());
    ClickOn("Canvas/Watch");
    // The screen disappears without its close button. The network must notice and still send
    // closed, since the game fetches its next video from that event.
    cw::GameObject::Destroy(Find("AdScreen"));
    StepFrames(2);
    EXPECT_FALSE(net->showing());
    EXPECT_EQ(offer->log.back(), "closed");
    StepSeconds(6);
    EXPECT_FLOAT_EQ(Money(), 0);
}

TEST_F(Ads, FailuresReachTheGameAndNeverPay) {
    // failFetches and failPresents say how many of the next calls fail; with 1, the call after it
    // succeeds again, which the end of the loop depends on.
    struct Case {
        const char* name;
        int failFetches, failPresents;
        bool network;
        Log expected;
    };
    for (const Case& c : {Case{"fetch fails", 1, 0, true, {"started", "fetch failed: no video"}},
                          Case{"no network", 0, 0, false, {"started", "fetch failed: no network"}},
                          Case{"show fails", 0, 1, true, {"started", "fetched ", "present called", "present failed: the video could not be shown"}}}) {
        SCOPED_TRACE(c.name);
        RestartEngine();
        device->SetInternetReachable(c.network);
        // The faults are set before Open, because loading the scene starts the network and with it
        // the first fetch.
        engine->GetModule<cw::LocalAdNetwork>()->failFetches = c.failFetches;
        engine->GetModule<cw::LocalAdNetwork>()->failPresents = c.failPresents;
        Open();
        StepSeconds(1);
        if (c.failPresents) {
            ClickOn("Canvas/Watch");
            // Checked right after the click, since the presentFailed handler fetches again and
            // HasVideo will become true once more.
            EXPECT_FALSE(net->HasVideo(unit)) << "the failed video is used up";
            StepFrames(1);
        } else {
            EXPECT_FALSE(Get<cw::Button>("Canvas/Watch")->interactable()) << "nothing to show";
            ClickOn("Canvas/Watch");
        }
        Log expected = c.expected;
        // The unit is known only at run time, so the table holds a bare "fetched " that is
        // completed here.
        for (auto& line : expected)
            if (line == "fetched ") line += unit;
        EXPECT_EQ(offer->log, expected);
        EXPECT_FALSE(net->showing());
        EXPECT_EQ(Find("AdScreen"), nullptr);
        EXPECT_FLOAT_EQ(Money(), 0);
        // Once the trouble is over the next fetch succeeds.
        device->SetInternetReachable(true);
        // After a failed show the Offer has already asked for a new video; after a failed fetch
        // nobody has, so the test does it.
        if (!c.failPresents) net->Fetch(unit);
        EXPECT_TRUE(Ready());
    }
}

TEST_F(Ads, WrongCallsAreReportedAsFailures) {
    LoadScene(R"({"objects":[]})");
    auto* n = engine->GetModule<cw::LocalAdNetwork>();
    Log log;
    n->fetchFailed += [&](const std::string&, cw::AdFailure f) { log.push_back(cw::AdFailureName(f)); };
    n->presentFailed += [&](const std::string&, cw::AdFailure f) { log.push_back(cw::AdFailureName(f)); };
    n->Fetch("u");  // before Start
    n->Start();     // without a key it does not start
    EXPECT_FALSE(n->running());
    n->Present("u");
    EXPECT_TRUE(log.empty()) << "nothing arrives inside the call";
    StepFrames(1);
    // Both failures were queued and arrive together on the next frame, in the order of the calls
    // that caused them.
    EXPECT_EQ(log, (Log{"not started", "no video fetched"}));
    n->SetKey("k");
    n->Start();
    n->Fetch("u");
    StepSeconds(1);
    n->Present("u");
    StepFrames(1);
    // The first Present has opened the video by now, so this one is refused, and the reason names
    // the open video.
    n->Present("u");
    StepFrames(1);
    EXPECT_EQ(log.back(), "another video is showing");
}

}  // namespace
