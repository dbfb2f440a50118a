/*
 * Declares the shop's item window, which is reached through Instance and told by OpenWindow which
 * item to show. It points to its item and widgets without owning them.
 */
#pragma once
#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine
class UpgradeItem;

// The item's window: name, description, price, icon and the buttons that fit its state.
class InfoWindow : public engine::Component {
public:
    // Opacity the backdrop fades to when the window opens; closing fades it to 0.
    static constexpr float ScreenAlpha = 0.33f;
    static InfoWindow* Instance;

    engine::Text* Header = nullptr;
    engine::Text* Description = nullptr;
    engine::Text* Price = nullptr;
    engine::Image* Icon = nullptr;
    engine::GameObject* BuyButton = nullptr;
    engine::GameObject* SelectButton = nullptr;
    engine::GameObject* DeselectButton = nullptr;
    engine::GameObject* Buyed = nullptr;
    engine::Image* Screen = nullptr;
    engine::RectTransform* Window = nullptr;

    // Stays set after closing, so ask IsOpen whether the item is on show.
    UpgradeItem* CurrentItem = nullptr;

    void OpenWindow(UpgradeItem* item);
    void CloseWindow();
    // Redraws texts and buttons only; price, icon and tweens belong to OpenWindow.
    void LoadWindowState(UpgradeItem* item);
    bool IsOpen() const;

    static void Bind(engine::ClassBinder<InfoWindow>& b);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // Meaningful only while _subscribed is true.
    engine::Event<>::Token _refresh{};
    bool _subscribed = false;
    bool _open = false;
    engine::Tween _screenTween;
    engine::Tween _windowTween;
};
