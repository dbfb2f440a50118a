/*
 * Stands in for a real ad service by drawing its own screen and counting time itself. Calls such
 * as Fetch and Present change state at once, but what they report goes into _outbox as closures.
 * OnFramePoint is the motor: at the input point it ages the fetches, watches the screen, counts
 * towards the reward and then runs the queued closures. A unit thus goes from Start through Fetch
 * to _ready, and Present uses it up, so each showing needs its own fetch.
 */
#include "engine/platform/LocalAdNetwork.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// The comma expression runs the registration while statics are initialised and leaves true as the
// constant's value.
const bool kRegistered = (Engine::RegisterModuleFactory(LocalAdNetwork::kOrder, [](Engine& e) { return std::make_unique<LocalAdNetwork>(e); }),
                          true);

GameObject* Panel(const std::string& name, Transform* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 position, Vec2 size) {
    GameObject* o = GameObject::Create(name, parent, true);
    RectTransform* r = o->rectTransform();
    r->anchorMin = anchorMin;
    r->anchorMax = anchorMax;
    r->anchoredPosition = position;
    r->sizeDelta = size;
    return o;
}

Text* Label(GameObject* o, const std::string& text, int size, Color colour) {
    Text* t = o->AddComponent<Text>();
    t->color = colour;
    t->fontSize = size;
    t->text(text);
    return t;
}

}  // namespace

const char* AdFailureName(AdFailure f) {
    switch (f) {
        case AdFailure::NotStarted: return "not started";
        case AdFailure::NoNetwork: return "no network";
        case AdFailure::NoVideo: return "no video";
        case AdFailure::NotReady: return "no video fetched";
        case AdFailure::Busy: return "another video is showing";
        case AdFailure::DisplayBroken: return "the video could not be shown";
    }
    return "unknown";
}

AdNetwork::~AdNetwork() = default;

LocalAdNetwork::~LocalAdNetwork() = default;

LocalAdNetwork* LocalAdNetwork::Current() {
    Engine* e = Engine::Current();
    return e ? e->GetModule<LocalAdNetwork>() : nullptr;
}

void LocalAdNetwork::Start() {
    if (_running) return;
    // _running stays false here, so later fetches are answered with NotStarted; Start may be
    // called again once a key is set.
    if (_key.empty()) {
        LogError("ads: no network key in the build settings; rewarded videos stay off");
        return;
    }
    _running = true;
    // Queued rather than invoked, so a listener added just after Start returns still hears it.
    Queue([this] { started.Invoke(); });
}

void LocalAdNetwork::Fetch(const std::string& unit) {
    if (!_running) {
        Queue([this, unit] { fetchFailed.Invoke(unit, AdFailure::NotStarted); });
        return;
    }
    // A repeated request gets no event of its own; the caller hears only the outcome of the fetch
    // already under way, or nothing if the video is ready.
    if (_ready.count(unit) || _fetching.count(unit)) return;  // one video per unit
    _fetching[unit] = fetchSeconds;
}

bool LocalAdNetwork::HasVideo(const std::string& unit) const { return _ready.count(unit) > 0; }

void LocalAdNetwork::Present(const std::string& unit) {
    AdFailure why;
    // Busy is tested first, so a refusal during another showing leaves this unit's fetched video
    // in place.
    if (_screen) {
        why = AdFailure::Busy;
    } else if (!_ready.count(unit)) {
        why = AdFailure::NotReady;
    } else {
        // Erased before failPresents is looked at, so a failed showing costs the video too and the
        // unit must be fetched again.
        _ready.erase(unit);
        if (failPresents <= 0) {
            OpenScreen(unit);
            // Copied now, so changing revenuePerVideo before delivery does not alter this showing.
            // One closure fires both events, which keeps opened ahead of revenue.
            double earned = revenuePerVideo;
            Queue([this, unit, earned] {
                opened.Invoke(unit);
                revenue.Invoke(unit, earned);
            });
            return;
        }
        --failPresents;
        why = AdFailure::DisplayBroken;
    }
    Queue([this, unit, why] { presentFailed.Invoke(unit, why); });
}

void LocalAdNetwork::OnFramePoint(FramePoint point) {
    if (point != FramePoint::Input) return;
    const double dt = _engine.time().unscaledDeltaTime;
    for (auto it = _fetching.begin(); it != _fetching.end();) {
        it->second -= dt;
        // The tolerance absorbs rounding: 0.5 s less five steps of 0.1 leaves about 3e-17 instead
        // of zero, which would otherwise cost one more frame.
        if (it->second > 1e-9) {
            ++it;
            continue;
        }
        // The name is copied first because erase destroys the node that holds it.
        std::string unit = it->first;
        it = _fetching.erase(it);
        // The network is checked when the wait ends, not when Fetch is called, and an offline
        // failure leaves failFetches untouched.
        if (!_engine.device().InternetReachable()) {
            Queue([this, unit] { fetchFailed.Invoke(unit, AdFailure::NoNetwork); });
        } else if (failFetches > 0) {
            --failFetches;
            Queue([this, unit] { fetchFailed.Invoke(unit, AdFailure::NoVideo); });
        } else {
            _ready[unit] = true;
            Queue([this, unit] { fetched.Invoke(unit); });
        }
    }
    // An expired token means both pointers dangle, so they are dropped before the countdown below
    // could use them. CloseScreen clears _screen itself, so its closings do not come through here
    // and closed is not sent twice.
    if (_screen && _screenLife.expired()) {
        _screen = nullptr;
        _countdown = nullptr;
        std::string unit = _unit;
        Queue([this, unit] { closed.Invoke(unit); });
    }
    if (_screen && !_rewardGiven) {
        _left = std::max(0.0, _left - dt);
        if (_left <= 1e-9) {
            // Set before the event is queued, so the reward is given once per showing although the
            // screen stays open.
            _rewardGiven = true;
            std::string unit = _unit;
            Queue([this, unit] { rewarded.Invoke(unit, "reward", 1); });
        }
        ShowCountdown();
    }
    // Handlers may queue more (a fetch failing at once, say): those wait for the next frame.
    std::vector<std::function<void()>> now;
    // Swapping also keeps the loop off a vector that Queue could reallocate while a handler runs.
    now.swap(_outbox);
    for (auto& d : now) d();
}

void LocalAdNetwork::OpenScreen(const std::string& unit) {
    _unit = unit;
    _left = videoSeconds;
    _rewardGiven = false;
    GameObject* root = Panel(kScreenName, nullptr, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    Canvas* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = kSortingOrder;
    // The token, unlike the raw _screen pointer, can tell OnFramePoint that the canvas has gone.
    _screenLife = canvas->lifeToken();
    // The backdrop takes every press, so nothing under the advertisement reacts.
    root->AddComponent<Image>()->color = Color{0.08f, 0.06f, 0.12f, 0.94f};
    Label(Panel("Title", &root->transform(), {0.5f, 1}, {0.5f, 1}, {0, -180}, {1400, 140}), "Advertisement  /  Реклама", 64,
          Color{1, 0.85f, 0.4f, 1});
    _countdown = Label(Panel("Countdown", &root->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 60}, {1400, 160}), "", 72, Color{1, 1, 1, 1});
    GameObject* offer = Panel("Offer", &root->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -160}, {520, 120});
    offer->AddComponent<Image>()->color = Color{0.25f, 0.55f, 0.35f, 1};
    offer->AddComponent<Button>()->onClick.AddListener([this] {
        std::string unit = _unit;
        Queue([this, unit] { tapped.Invoke(unit); });
    });
    Label(Panel("Label", &offer->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0}), "Visit the sweets fair", 40, Color{1, 1, 1, 1});
    GameObject* close = Panel("Close", &root->transform(), {1, 1}, {1, 1}, {-90, -90}, {120, 120});
    close->AddComponent<Image>()->color = Color{0.85f, 0.2f, 0.2f, 1};
    close->AddComponent<Button>()->onClick.AddListener([this] { CloseScreen(); });
    Label(Panel("Label", &close->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0}), "X", 64, Color{1, 1, 1, 1});
    _engine.KeepAcrossScenes(root);
    _screen = root;
    // The label was created empty, so it is filled here rather than on the next frame.
    ShowCountdown();
}

void LocalAdNetwork::ShowCountdown() {
    if (!_countdown) return;
    if (_rewardGiven) {
        _countdown->text("Reward earned: close the video");
        return;
    }
    // Rounds up, so 4.2 s left reads as 5. Taking off 1e-9 first stops a rounding remainder such
    // as 3.0000000001 from showing as 4.
    int seconds = static_cast<int>(std::ceil(_left - 1e-9));
    _countdown->text("Reward in " + std::to_string(seconds) + " s");
}

void LocalAdNetwork::CloseScreen() {
    // A second press finds no screen and queues nothing. A reward already in _outbox is still
    // delivered, ahead of closed.
    if (!_screen) return;
    GameObject::Destroy(_screen);
    _screen = nullptr;
    _countdown = nullptr;
    std::string unit = _unit;
    Queue([this, unit] { closed.Invoke(unit); });
}

}  // namespace engine
