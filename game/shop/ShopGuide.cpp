/*
 * Runs two one-time hints, each remembered by the presence of its own key in SaveStore. Awake sets
 * up the screen from those keys, EndGuide closes the first hint and brings out the second, and
 * EndScalesButtonGuide closes the second. Only the existence of a key is tested, not its number.
 */
#include "game/shop/ShopGuide.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/progress/SaveStore.h"
#include "game/shop/UpgradesShop.h"

namespace {
constexpr const char* kGuideKey = "NewShopGuide";
constexpr const char* kScalesGuideKey = "NewShopScalesGuide";
}  // namespace

void ShopGuide::Awake() {
    if (SaveStore::HasKey(kGuideKey)) {
        if (Screen) Screen->SetActive(false);
        if (ShiningSwitchModeButton) {
            ShiningSwitchModeButton->SetBool(GuideDone, true);
            ShiningSwitchModeButton->enabled(false);
        }
    } else {
        if (ShiningSwitchModeButton) ShiningSwitchModeButton->gameObject().SetActive(true);
        // On the first visit ShopMode stays hidden, and ShowHideBotUI(false) slides the bottom
        // panel down to y -400.
        if (ShopMode) ShopMode->SetActive(false);
        if (UpgradesShopLink) UpgradesShopLink->ShowHideBotUI(false);
    }
    if (SaveStore::HasKey(kScalesGuideKey) && ShiningScalesButton) ShiningScalesButton->SetActive(false);
}

void ShopGuide::EndGuide() {
    // A repeated call stops here, so the fade and the save run once.
    if (SaveStore::HasKey(kGuideKey)) return;
    SaveStore::SetInt(kGuideKey, 1);
    if (Screen) {
        // The callback holds its own copy of the pointer, so the object that faded is the one
        // switched off when the fade ends.
        engine::GameObject* screen = Screen;
        if (auto* image = Screen->GetComponent<engine::Image>())
            engine::Tweens::Fade(image, 0, 0.25f).RealTime().TieTo(this).Then([screen] { screen->SetActive(false); });
        else
            Screen->SetActive(false);
    }
    if (ShiningSwitchModeButton) ShiningSwitchModeButton->SetBool(GuideDone, true);
    // The second hint may already be done when the first one ends; its key then keeps the button
    // from being switched on again.
    if (ShiningScalesButton && !SaveStore::HasKey(kScalesGuideKey)) ShiningScalesButton->SetActive(true);
}

void ShopGuide::EndScalesButtonGuide() {
    SaveStore::SetInt(kScalesGuideKey, 1);
    if (ShiningScalesButton) ShiningScalesButton->SetActive(false);
}

void ShopGuide::Bind(engine::ClassBinder<ShopGuide>& b) {
    b.field("ShiningSwitchModeButton", &ShopGuide::ShiningSwitchModeButton)
        .field("ShiningScalesButton", &ShopGuide::ShiningScalesButton)
        .field("ShopMode", &ShopGuide::ShopMode)
        .field("Screen", &ShopGuide::Screen)
        .field("UpgradesShopLink", &ShopGuide::UpgradesShopLink)
        .method("EndGuide", &ShopGuide::EndGuide)
        .method("EndScalesButtonGuide", &ShopGuide::EndScalesButtonGuide);
}
ENGINE_REGISTER_COMPONENT(ShopGuide);
