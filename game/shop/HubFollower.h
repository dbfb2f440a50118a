#pragma once
#include <functional>
#include <memory>

#include "engine/core/Event.h"

class UpgradesEvents;

// A subscription to the shop hub's OnBuyOrSelect that ends with its owner: the handler is
// skipped once the owner is gone, and Drop removes it while the hub still exists.
class HubFollower {
public:
    void Follow(UpgradesEvents* hub, std::weak_ptr<void> life, std::function<void()> handler);
    void Drop();
    bool following() const { return _hub != nullptr; }

private:
    UpgradesEvents* _hub = nullptr;
    engine::Event<>::Token _token{};
};
