/*
 * Picks the captured picture or the fallback sprite when the component wakes, then sizes the
 * image's rectangle to suit the sprite's proportions and the screen's shape.
 */
#include "game/minigames/cookie/CookieImageLoadeer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "game/day/IMG2Sprite.h"

void CookieImageLoadeer::Awake() {
    if (!Image) return;
    engine::Sprite* sprite = IMG2Sprite::LoadNewSprite(IMG2Sprite::CapturePath(), 100);
    if (!sprite) sprite = Default;
    Image->sprite = sprite;
    if (!sprite) return;
    const float w = static_cast<float>(sprite->width()), h = static_cast<float>(sprite->height());
    const float aspect = static_cast<float>(engine::Screen::width()) / std::max(1, engine::Screen::height());
    // The longer side becomes 300 units on a 4:3 screen and grows with the aspect. A 200x100
    // sprite gives k = 0.75 there, hence 300x150; at 16:9 the same sprite is about 400x200.
    const float k = 150.0f / std::max(w, h) * (aspect / 1.3333334f);
    if (auto* rect = Image->gameObject().rectTransform()) rect->sizeDelta = {w * k * 2, h * k * 2};
}

void CookieImageLoadeer::Bind(engine::ClassBinder<CookieImageLoadeer>& b) {
    b.field("Image", &CookieImageLoadeer::Image).field("Default", &CookieImageLoadeer::Default);
}
ENGINE_REGISTER_COMPONENT(CookieImageLoadeer);
