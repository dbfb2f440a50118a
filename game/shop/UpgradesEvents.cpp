#include "game/shop/UpgradesEvents.h"

#include "engine/core/Registry.h"

UpgradesEvents* UpgradesEvents::Instance = nullptr;

void UpgradesEvents::Awake() { Instance = this; }

// A hub of an unloaded scene must not be reached through Instance.
void UpgradesEvents::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void UpgradesEvents::CheckAll() { OnBuyOrSelect.Invoke(); }

void UpgradesEvents::UnfollowAll() {
    OnBuyOrSelect.Clear();
    OnInfoWindowOpen.Clear();
}

void UpgradesEvents::Bind(engine::ClassBinder<UpgradesEvents>& b) {
    b.order(-100);  // the hub exists before the cards subscribe
    b.method("CheckAll", &UpgradesEvents::CheckAll);
    b.method("UnfollowAll", &UpgradesEvents::UnfollowAll);
}
ENGINE_REGISTER_COMPONENT(UpgradesEvents);
