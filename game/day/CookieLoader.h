#pragma once
#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"

namespace engine {
class SpriteRenderer;
}

// Shows the painted cookie's picture on a sprite renderer (none before the first cookie).
class CookieLoader : public engine::Component {
public:
    engine::SpriteRenderer* MyRenderer = nullptr;

    void Awake() override;
    static void Bind(engine::ClassBinder<CookieLoader>& b);
};
