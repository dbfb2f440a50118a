/*
 * Keeps a pool of jars in step with the stored selection. CheckJars draws at creation and on hub
 * callbacks, while TurnOff works on the same stored index and remembers its side in isOff.
 */
#include "game/shop/TipsJarsLoader.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "game/progress/SaveStore.h"
#include "game/shop/ShopLook.h"
#include "game/shop/UpgradesEvents.h"

void TipsJarsLoader::Awake() {
    if (UpgradesEvents::Instance) _hub.Follow(UpgradesEvents::Instance, lifeToken(), [this] { CheckJars(); });
    else engine::LogWarning("TipsJarsLoader: no shop hub in this scene; drawn once");
    // Runs with or without a hub, so the first picture does not wait for a buy or selection.
    CheckJars();
}

void TipsJarsLoader::OnDestroy() { _hub.Drop(); }

void TipsJarsLoader::CheckJars() { shoplook::ShowOnly(Jars, SaveStore::GetInt("SelectedTipsBoxes")); }

void TipsJarsLoader::TurnOff() {
    // Hiding touches the selected jar alone, since CheckJars has already hidden the others; the
    // way back redraws the whole pool from the store.
    if (!isOff) shoplook::Show(shoplook::At(Jars, SaveStore::GetInt("SelectedTipsBoxes")), false);
    else CheckJars();
    isOff = !isOff;
}

void TipsJarsLoader::Bind(engine::ClassBinder<TipsJarsLoader>& b) {
    b.field("Jars", &TipsJarsLoader::Jars)
        .field("isOff", &TipsJarsLoader::isOff)
        .method("CheckJars", &TipsJarsLoader::CheckJars)
        .method("TurnOff", &TipsJarsLoader::TurnOff);
}
ENGINE_REGISTER_COMPONENT(TipsJarsLoader);
