#include "game/shop/HubFollower.h"

#include "game/shop/UpgradesEvents.h"

void HubFollower::Follow(UpgradesEvents* hub, std::weak_ptr<void> life, std::function<void()> handler) {
    Drop();
    if (!hub) return;
    _hub = hub;
    _token = hub->OnBuyOrSelect += [life, handler = std::move(handler)] {
        if (!life.expired()) handler();
    };
}

void HubFollower::Drop() {
    // The hub clears Instance when it goes; a hub no longer current is not touched.
    if (_hub && UpgradesEvents::Instance == _hub) _hub->OnBuyOrSelect -= _token;
    _hub = nullptr;
}
