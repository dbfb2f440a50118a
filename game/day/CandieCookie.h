#pragma once
#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"

namespace engine {
class SpriteRenderer;
}

// The painted-cookie goods: collides by the outline of its picture instead of the template's
// three size colliders.
class CandieCookie : public engine::Component {
public:
    engine::SpriteRenderer* _spriteRenderer = nullptr;

    void Start() override;
    static void Bind(engine::ClassBinder<CandieCookie>& b);
};
