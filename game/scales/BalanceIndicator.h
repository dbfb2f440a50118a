#pragma once
#include "engine/core/Assets.h"
#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class SpriteRenderer;
}

// The lamp of the scales: ideal, close or neither. The lamp is a shop upgrade, hidden unless
// the store int "BalanceIndicator" is set; its sprite follows the pans all the same.
class BalanceIndicator : public engine::Component {
public:
    engine::GameObject* _indicator = nullptr;
    engine::SpriteRenderer* _spriteRenderer = nullptr;
    engine::Sprite* _idealState = nullptr;
    engine::Sprite* _closeState = nullptr;
    engine::Sprite* _defaultState = nullptr;

    void OnIdeal();
    void OnClose();
    void Clear();

    void Awake() override;
    static void Bind(engine::ClassBinder<BalanceIndicator>& b);

private:
    void Show(engine::Sprite* s);
};
