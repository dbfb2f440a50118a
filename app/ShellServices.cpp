/*
 * Prints due reminders with a banner for the last one, and runs one test advertisement from fetch
 * to close. Reminders pass from the board through TakeDueReminders to ShowReminders. The ad run is
 * driven by events: the TestAdRun constructor subscribes its handlers and starts the network, the
 * handlers call Fetch and Present and set flags, and Frame reads those flags to time the close
 * click. The destructor unsubscribes what the constructor added, so the network must outlive the
 * run.
 */
#include "app/ShellServices.h"

#include <cstdio>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/CanvasMapping.h"
#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "engine/platform/LocalAdNetwork.h"
#include "engine/platform/ReminderService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace app {
namespace {

void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// Takes the banner away after its seconds of real time.
class BannerTimer : public engine::Component {
public:
    double seconds = 8;
    // Unscaled time keeps the count going when the game is paused or slowed. The component sits on
    // the banner's root, so destroying its own object takes the whole banner.
    void Update() override {
        seconds -= engine::Time::unscaledDeltaTime();
        if (seconds <= 0) engine::GameObject::Destroy(&gameObject());
    }
};

// With equal anchors `size` is the rectangle's size; with stretched anchors it is added to the
// span, so a width of -40 under a parent 1500 wide gives 1460.
engine::GameObject* Rect(const std::string& name, engine::Transform* parent, engine::Vec2 min, engine::Vec2 max, engine::Vec2 pos,
                         engine::Vec2 size) {
    engine::GameObject* o = engine::GameObject::Create(name, parent, true);
    engine::RectTransform* r = o->rectTransform();
    r->anchorMin = min;
    r->anchorMax = max;
    r->anchoredPosition = pos;
    r->sizeDelta = size;
    return o;
}

engine::Vec2 ScreenCentre(const engine::GameObject& o) {
    engine::Rect w = o.rectTransform()->WorldRect();
    return engine::CanvasMapping::CanvasToScreen({w.x + w.w * 0.5f, w.y + w.h * 0.5f});
}

}  // namespace

int ShowDueReminders(engine::Engine& eng) { return ShowReminders(eng, TakeDueReminders(eng)); }

std::vector<engine::Reminder> TakeDueReminders(engine::Engine& eng) {
    engine::ReminderBoard* board = engine::ReminderService::Current();
    if (!board) return {};
    return board->TakeDue(eng.device().Now());
}

int ShowReminders(engine::Engine& eng, const std::vector<engine::Reminder>& due) {
    for (auto& r : due) Say("reminder: " + r.title + ": " + r.text);
    if (due.empty()) return 0;
    const engine::Reminder& last = due.back();
    engine::GameObject* root = Rect("ReminderBanner", nullptr, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    // One below the advertisement's order, so a video covers the banner.
    root->AddComponent<engine::Canvas>()->sortingOrder = engine::LocalAdNetwork::kSortingOrder - 1;
    root->AddComponent<BannerTimer>();
    engine::GameObject* strip = Rect("Strip", &root->transform(), {0.5f, 1}, {0.5f, 1}, {0, -90}, {1500, 150});
    strip->AddComponent<engine::Image>()->color = engine::Color{0.16f, 0.12f, 0.22f, 0.95f};
    strip->AddComponent<engine::Button>()->onClick.AddListener([root] { engine::GameObject::Destroy(root); });
    auto* title = Rect("Title", &strip->transform(), {0, 0.5f}, {1, 1}, {0, 0}, {-40, 0})->AddComponent<engine::Text>();
    title->text(last.title);
    title->fontSize = 44;
    title->color = engine::Color{1, 0.85f, 0.4f, 1};
    auto* text = Rect("Text", &strip->transform(), {0, 0}, {1, 0.5f}, {0, 0}, {-40, 0})->AddComponent<engine::Text>();
    text->text(last.text);
    text->fontSize = 34;
    eng.KeepAcrossScenes(root);
    return static_cast<int>(due.size());
}

// Each subscription in the constructor adds a closure to `drop` that holds its token.
struct TestAdRun::Listeners {
    engine::LocalAdNetwork* net = nullptr;
    std::vector<std::function<void()>> drop;
};

// Handlers are attached before Start, so an event raised inside it is not missed. _done is set at
// once when there is no network to wait for.
TestAdRun::TestAdRun(engine::Engine& eng, bool watch) : _eng(eng), _watch(watch), _listeners(std::make_unique<Listeners>()) {
    engine::LocalAdNetwork* net = eng.GetModule<engine::LocalAdNetwork>();
    _listeners->net = net;
    if (!net) {
        Say("test ad: no ad network in this build");
        _done = true;
        return;
    }
    const std::string unit = eng.build().GetString("adUnitId");
    auto& d = _listeners->drop;
    auto t1 = net->started += [net, unit] {
        Say("test ad: started");
        net->Fetch(unit);
    };
    d.push_back([net, t1] { net->started -= t1; });
    auto t2 = net->fetched += [this, net](const std::string& u) {
        Say("test ad: fetched " + u);
        // One test video: later fetches (the game's own next video) are not shown.
        if (_presented) return;
        // Set before Present, so a fetch that completes inside the call cannot show a second
        // video.
        _presented = true;
        net->Present(u);
    };
    d.push_back([net, t2] { net->fetched -= t2; });
    auto t3 = net->fetchFailed += [this](const std::string& u, engine::AdFailure f) {
        Say(std::string("test ad: fetch failed: ") + engine::AdFailureName(f));
        _done = true;
    };
    d.push_back([net, t3] { net->fetchFailed -= t3; });
    auto t4 = net->opened += [this](const std::string&) {
        Say("test ad: opened");
        _open = true;
    };
    d.push_back([net, t4] { net->opened -= t4; });
    auto t5 = net->presentFailed += [this](const std::string&, engine::AdFailure f) {
        Say(std::string("test ad: present failed: ") + engine::AdFailureName(f));
        _done = true;
    };
    d.push_back([net, t5] { net->presentFailed -= t5; });
    auto t6 = net->rewarded += [this](const std::string&, const std::string& label, int amount) {
        Say("test ad: rewarded " + label + " x" + std::to_string(amount));
        _rewarded = true;
    };
    d.push_back([net, t6] { net->rewarded -= t6; });
    auto t7 = net->closed += [this](const std::string&) {
        Say(std::string("test ad: closed ") + (_rewarded ? "after the reward" : "before the reward"));
        _done = true;
    };
    d.push_back([net, t7] { net->closed -= t7; });
    auto t8 = net->revenue += [](const std::string&, double amount) { Say("test ad: revenue " + std::to_string(amount)); };
    d.push_back([net, t8] { net->revenue -= t8; });
    // Start leads to the `started` handler, which fetches. A network that already runs is not
    // started again, so the fetch is made here directly.
    if (!net->running()) {
        net->SetKey(eng.build().GetString("adNetworkKey"));
        net->Start();
        if (!net->running()) {
            Say("test ad: the network does not start");
            _done = true;
        }
    } else {
        net->Fetch(unit);
    }
}

TestAdRun::~TestAdRun() {
    // The handlers capture `this`; left subscribed, they would run on a destroyed object.
    for (auto& d : _listeners->drop) d();
}

// One call queues at most one input event: the press first, the release on a later call, then
// nothing more while the `closed` handler is awaited. Without watching, the close waits for 1.0 s
// of open time: at 0.25 s a call, the fourth call presses and the fifth releases. A Close button
// that is not found leaves the step unchanged, so the next call tries again.
void TestAdRun::Frame(double realSeconds) {
    engine::LocalAdNetwork* net = _listeners->net;
    if (_done || !_open || !net || !net->screen()) return;
    _openFor += realSeconds;
    const bool closeNow = _watch ? _rewarded : _openFor >= 1.0;
    if (!closeNow || _clickStep >= 2) return;
    engine::GameObject* close = net->screen()->FindChild("Close");
    if (!close) return;
    engine::InputEvent e;
    e.position = ScreenCentre(*close);
    e.type = _clickStep == 0 ? engine::InputEvent::Type::PointerDown : engine::InputEvent::Type::PointerUp;
    engine::Input::Queue(e);
    ++_clickStep;
}

}  // namespace app
