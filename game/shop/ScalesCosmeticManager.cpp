/*
 * Shows the one scale that "SelectedScales" names, at Awake and after each purchase or selection
 * reported by the hub. TurnOff hides that scale and brings it back in turn.
 */
#include "game/shop/ScalesCosmeticManager.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "game/progress/SaveStore.h"
#include "game/shop/ShopLook.h"
#include "game/shop/UpgradesEvents.h"

void ScalesCosmeticManager::Awake() {
    if (UpgradesEvents::Instance) _hub.Follow(UpgradesEvents::Instance, lifeToken(), [this] { CheckScales(); });
    else engine::LogWarning("ScalesCosmeticManager: no shop hub in this scene; drawn once");
    // Draws at once in either case, since the hub only reports later changes.
    CheckScales();
}

void ScalesCosmeticManager::OnDestroy() { _hub.Drop(); }

void ScalesCosmeticManager::CheckScales() { shoplook::ShowOnly(Scales, SaveStore::GetInt("SelectedScales")); }

void ScalesCosmeticManager::TurnOff() {
    // Hiding one object is enough because CheckScales shows no other. Turning on reads the
    // selection afresh.
    if (!isOff) shoplook::Show(shoplook::At(Scales, SaveStore::GetInt("SelectedScales")), false);
    else CheckScales();
    isOff = !isOff;
}

void ScalesCosmeticManager::Bind(engine::ClassBinder<ScalesCosmeticManager>& b) {
    b.field("Scales", &ScalesCosmeticManager::Scales)
        .field("isOff", &ScalesCosmeticManager::isOff)
        .method("CheckScales", &ScalesCosmeticManager::CheckScales)
        .method("TurnOff", &ScalesCosmeticManager::TurnOff);
}
ENGINE_REGISTER_COMPONENT(ScalesCosmeticManager);
