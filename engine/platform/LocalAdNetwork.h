#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/AdNetwork.h"

namespace engine {

class GameObject;
class Text;

// The ad network of desktop and test builds (an engine module of order 5). A fetch takes
// fetchSeconds of real time and fails when the device is not on a network or while failFetches
// is above zero (each failure uses one). Present shows the advertisement screen above every
// scene canvas: a countdown of videoSeconds in real time (it ignores the time scale and goes on
// across scene changes), an offer button (tapped) and a close button. Closing before the end
// gives no reward; at the end the reward comes and the screen waits to be closed. While
// failPresents is above zero a Present uses the fetched video and fails to show it.
// Events are delivered at the frame's input point, after the pointer events of that frame.
class LocalAdNetwork : public EngineModule, public AdNetwork {
public:
    explicit LocalAdNetwork(Engine& engine) : _engine(engine) {}
    ~LocalAdNetwork() override;
    static constexpr int kOrder = 5;
    // The network of the current engine.
    static LocalAdNetwork* Current();

    void SetKey(const std::string& key) override { _key = key; }
    void Start() override;
    bool running() const override { return _running; }
    void Fetch(const std::string& unit) override;
    bool HasVideo(const std::string& unit) const override;
    void Present(const std::string& unit) override;

    void OnFramePoint(FramePoint point) override;

    double fetchSeconds = 0.5;
    double videoSeconds = 5;
    int failFetches = 0;
    int failPresents = 0;
    double revenuePerVideo = 0.01;

    // The screen, while a video is shown (its objects: "AdScreen" with children "Countdown",
    // "Offer" and "Close"). Destroyed by anything else, it counts as closed.
    GameObject* screen() const { return _screen; }
    bool showing() const { return _screen != nullptr; }
    double secondsLeft() const { return _left; }

    static constexpr const char* kScreenName = "AdScreen";
    static constexpr int kSortingOrder = 32000;

private:
    void Queue(std::function<void()> delivery) { _outbox.push_back(std::move(delivery)); }
    void OpenScreen(const std::string& unit);
    void CloseScreen();
    void ShowCountdown();

    Engine& _engine;
    std::string _key;
    bool _running = false;
    std::map<std::string, double> _fetching;  // unit -> real seconds left
    std::map<std::string, bool> _ready;
    std::vector<std::function<void()>> _outbox;

    GameObject* _screen = nullptr;
    std::weak_ptr<void> _screenLife;  // expires when something else destroyed the screen
    Text* _countdown = nullptr;
    std::string _unit;
    double _left = 0;
    bool _rewardGiven = false;
};

}  // namespace engine
