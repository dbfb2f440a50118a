#pragma once
#include "engine/core/Assets.h"
#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"

namespace engine {
class Image;
}

// Shows the painted cookie on an interface image, or Default before the first cookie (or when
// the stored picture cannot be read).
class CookieImageLoadeer : public engine::Component {
public:
    engine::Image* Image = nullptr;
    engine::Sprite* Default = nullptr;

    void Awake() override;
    static void Bind(engine::ClassBinder<CookieImageLoadeer>& b);
};
