#pragma once
#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine
class UpgradesShop;

// The first visit: a dimmed screen and a shining button that opens the shop's rows; after it a
// shining scales tab until that is pressed once. Both are shown only until they are done.
class ShopGuide : public engine::Component {
public:
    static constexpr const char* GuideDone = "guideDone";

    engine::Animator* ShiningSwitchModeButton = nullptr;
    engine::GameObject* ShiningScalesButton = nullptr;
    engine::GameObject* ShopMode = nullptr;
    engine::GameObject* Screen = nullptr;
    UpgradesShop* UpgradesShopLink = nullptr;

    void EndGuide();
    void EndScalesButtonGuide();

    static void Bind(engine::ClassBinder<ShopGuide>& b);

protected:
    void Awake() override;
};
