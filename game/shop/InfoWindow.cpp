/*
 * Shows one shop item at a time and wires its buttons to that item. OpenWindow fills the texts
 * through LoadWindowState, fits the icon and starts the opening tweens; CloseWindow runs them
 * backwards and then switches the objects off. While open, the window reloads on each
 * OnBuyOrSelect of the hub, if the hub already existed at Awake. The buttons get new listeners on
 * every load, so a press acts on the item loaded last.
 */
#include "game/shop/InfoWindow.h"
#include "game/story/dialogue/LocalisedText.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/progress/SaveStore.h"
#include "game/shop/UpgradeItem.h"
#include "game/shop/UpgradeItemSweet.h"
#include "game/shop/UpgradeSimpleItem.h"
#include "game/shop/UpgradesEvents.h"

InfoWindow* InfoWindow::Instance = nullptr;

namespace {

constexpr float kSeconds = 0.25f;

engine::Button* ButtonOf(engine::GameObject* o) { return o ? o->GetComponent<engine::Button>() : nullptr; }

void Show(engine::GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

void ClearListeners(engine::GameObject* o) {
    if (engine::Button* b = ButtonOf(o)) b->onClick.RemoveAllListeners();
}

}  // namespace

void InfoWindow::Awake() {
    Instance = this;
    if (UpgradesEvents* hub = UpgradesEvents::Instance) {
        // The open window follows every change, so its buttons always fit the item's state.
        _refresh = hub->OnBuyOrSelect += [this] {
            // CurrentItem keeps its value after closing, so _open is what stops a closed window
            // from reloading.
            if (CurrentItem && _open) LoadWindowState(CurrentItem);
        };
        _subscribed = true;
    }
}

void InfoWindow::OnDestroy() {
    // The hub may be gone first, and then there is nothing to unsubscribe from.
    if (_subscribed && UpgradesEvents::Instance) UpgradesEvents::Instance->OnBuyOrSelect -= _refresh;
    _subscribed = false;
    // A newer window may have taken Instance over; its entry must stay.
    if (Instance == this) Instance = nullptr;
}

bool InfoWindow::IsOpen() const { return _open; }

void InfoWindow::LoadWindowState(UpgradeItem* item) {
    if (!item) return;
    const bool russian = LocalisedText::IsRussian();
    if (Header) Header->text(UpgradeItem::InLanguage(item->Names));
    // The old listeners hold the item of an earlier load. Left in place, one press would act on
    // that item too, or twice on the same one.
    ClearListeners(BuyButton);
    ClearListeners(SelectButton);
    ClearListeners(DeselectButton);
    // The item can be destroyed while its buttons still show, so each listener checks this token
    // before it uses the raw pointer.
    const std::weak_ptr<void> life = item->lifeToken();
    auto alive = [life] { return !life.expired(); };

    const int state = item->State();
    switch (state) {
    case UpgradeItem::kForSale:
        if (Description) Description->text(UpgradeItem::InLanguage(item->Descriptions));
        Show(Buyed, false);
        Show(BuyButton, true);
        Show(SelectButton, false);
        Show(DeselectButton, false);
        if (engine::Button* b = ButtonOf(BuyButton))
            b->onClick.AddListener([this, item, alive] {
                if (alive()) item->TryBuyOrSelect();
                // Closes whether or not the purchase went through, and also when the item is gone.
                CloseWindow();
            });
        break;
    case UpgradeItem::kOwned: {
        if (Description) Description->text(UpgradeItem::InLanguage(item->Descriptions));
        const bool sel = item->IsSelected();
        // The item's class, not its state, tells whether it is bought once: sweets and simple
        // items.
        const bool once = dynamic_cast<UpgradeItemSweet*>(item) != nullptr || dynamic_cast<UpgradeSimpleItem*>(item) != nullptr;
        // A selectable item carries the mark only while selected; a bought-once item carries it
        // from the purchase on.
        Show(Buyed, sel || once);
        Show(BuyButton, false);
        // Items bought once (sweets, tracks) have nothing to select.
        Show(SelectButton, !once && !sel);
        // A selected item that cannot be deselected shows neither button.
        Show(DeselectButton, !once && sel && item->CanDeselect);
        if (engine::Button* b = ButtonOf(DeselectButton))
            b->onClick.AddListener([item, alive] {
                if (alive()) item->Deselect();
            });
        if (engine::Button* b = ButtonOf(SelectButton))
            b->onClick.AddListener([this, item, alive] {
                if (!alive()) return;
                item->TryBuyOrSelect();
                // Reloads directly, so the buttons change even when the window has no hub
                // subscription.
                LoadWindowState(item);
            });
        break;
    }
    // Looks like an owned item that is not selected, but without the test for bought-once items.
    case UpgradeItem::kDeselected:
        Show(Buyed, false);
        Show(BuyButton, false);
        Show(SelectButton, true);
        Show(DeselectButton, false);
        if (Description) Description->text(UpgradeItem::InLanguage(item->Descriptions));
        if (engine::Button* b = ButtonOf(SelectButton))
            b->onClick.AddListener([this, item, alive] {
                if (!alive()) return;
                item->TryBuyOrSelect();
                LoadWindowState(item);
            });
        break;
    case UpgradeItem::kOutOfStock:
        // This text is the same for every item, so it is written here and not taken from the item.
        if (Description) Description->text(russian ? "Товара нет в наличии" : "Product is out of stock");
        Show(Buyed, false);
        Show(BuyButton, false);
        Show(SelectButton, false);
        Show(DeselectButton, false);
        break;
    case UpgradeItem::kUnavailable:
        if (Description) Description->text(UpgradeItem::InLanguage(item->UnavaliableStrings));
        Show(Buyed, false);
        Show(BuyButton, false);
        Show(SelectButton, false);
        Show(DeselectButton, false);
        break;
    default:
        break;
    }
}

void InfoWindow::OpenWindow(UpgradeItem* item) {
    if (!item) return;
    LoadWindowState(item);
    if (Price) Price->text(std::to_string(item->Cost));
    if (Icon) {
        if (item->Icon) {
            Icon->sprite = item->Icon->sprite;
            engine::RectTransform* own = Icon->gameObject().rectTransform();
            engine::RectTransform* card = item->Icon->gameObject().rectTransform();
            if (own && card) {
                const engine::Vec2 size = card->sizeDelta;
                float s = 1;
                // Scales the longer side to its limit and keeps the proportions: a 460 by 200 card
                // gets 0.5 and becomes 230 by 100, a 100 by 500 card also gets 0.5 and becomes 50
                // by 250. A size of zero keeps the factor 1 and avoids the division.
                if (size.x > 0 && size.y > 0) s = size.x >= size.y ? 230 / size.x : 250 / size.y;
                float k = 1;
                const float h = static_cast<float>(engine::Screen::height());
                // This one item grows with the width of the screen: k is 2 at 1600 by 1200 and
                // about 2.67 at 1920 by 1080.
                if (item->PPID == "CandyCookie" && h > 0)
                    k = static_cast<float>(engine::Screen::width()) / h / 1.3333334f * 2;
                own->sizeDelta = {size.x * s * k, size.y * s * k};
            }
        }
    }
    // A closing tween still under way would end by switching off the window that is being opened.
    _screenTween.Kill();
    _windowTween.Kill();
    if (Window) Window->gameObject().SetActive(true);
    if (Screen) {
        Screen->gameObject().SetActive(true);
        _screenTween = engine::Tweens::Fade(Screen, ScreenAlpha, kSeconds).RealTime().TieTo(this);
    }
    if (Window) _windowTween = engine::Tweens::Scale(Window, 1, kSeconds).RealTime().TieTo(this);
    CurrentItem = item;
    _open = true;
}

void InfoWindow::CloseWindow() {
    // The button stays visible while the window shrinks, and a second press in that quarter second
    // must not buy again.
    ClearListeners(BuyButton);
    _open = false;
    _screenTween.Kill();
    _windowTween.Kill();
    if (Screen) {
        engine::GameObject* screen = &Screen->gameObject();
        // Switched off only after the fade, since an inactive image would vanish at once.
        _screenTween = engine::Tweens::Fade(Screen, 0, kSeconds).RealTime().TieTo(this).Then([screen] { screen->SetActive(false); });
    }
    if (Window) {
        engine::GameObject* window = &Window->gameObject();
        _windowTween = engine::Tweens::Scale(Window, 0, kSeconds).RealTime().TieTo(this).Then([window] { window->SetActive(false); });
    }
}

void InfoWindow::Bind(engine::ClassBinder<InfoWindow>& b) {
    b.field("Header", &InfoWindow::Header)
        .field("Description", &InfoWindow::Description)
        .field("Price", &InfoWindow::Price)
        .field("Icon", &InfoWindow::Icon)
        .field("BuyButton", &InfoWindow::BuyButton)
        .field("SelectButton", &InfoWindow::SelectButton)
        .field("DeselectButton", &InfoWindow::DeselectButton)
        .field("Buyed", &InfoWindow::Buyed)
        .field("Screen", &InfoWindow::Screen)
        .field("Window", &InfoWindow::Window)
        .method("CloseWindow", &InfoWindow::CloseWindow);
}
ENGINE_REGISTER_COMPONENT(InfoWindow);
