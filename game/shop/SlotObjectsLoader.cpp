/*
 * Redraws a pool of objects from one stored number, first at creation and then through the
 * callback given to the hub follower.
 */
#include "game/shop/SlotObjectsLoader.h"

#include "engine/core/Registry.h"
#include "game/progress/SaveStore.h"
#include "game/shop/ShopLook.h"
#include "game/shop/UpgradesEvents.h"

void SlotObjectsLoader::Awake() {
    Refresh();
    if (UpgradesEvents::Instance) _hub.Follow(UpgradesEvents::Instance, lifeToken(), [this] { Refresh(); });
}

void SlotObjectsLoader::OnDestroy() { _hub.Drop(); }

void SlotObjectsLoader::Refresh() {
    // Everything is hidden first, so the early return for 0 leaves the slot empty.
    for (engine::GameObject* o : LoadingPool) shoplook::Show(o, false);
    int v = SaveStore::GetInt("Selected" + PPSlotName);
    if (IgnoreZero) {
        if (v == 0) return;
        // Value 3 shows entry 2 here; without IgnoreZero it shows entry 3.
        v -= 1;
    }
    // A value outside the pool gives null from At, which Show skips.
    shoplook::Show(shoplook::At(LoadingPool, v), true);
}

void SlotObjectsLoader::Bind(engine::ClassBinder<SlotObjectsLoader>& b) {
    b.field("LoadingPool", &SlotObjectsLoader::LoadingPool)
        .field("PPSlotName", &SlotObjectsLoader::PPSlotName)
        .field("IgnoreZero", &SlotObjectsLoader::IgnoreZero)
        .method("Refresh", &SlotObjectsLoader::Refresh);
}
ENGINE_REGISTER_COMPONENT(SlotObjectsLoader);
