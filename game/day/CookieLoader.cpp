/*
 * On Awake gives the bound renderer the sprite loaded from IMG2Sprite's capture path; without a
 * renderer nothing is loaded.
 */
#include "game/day/CookieLoader.h"

#include "engine/core/Registry.h"
#include "engine/render/SpriteRenderer.h"
#include "game/day/IMG2Sprite.h"

void CookieLoader::Awake() {
    if (!MyRenderer) return;
    MyRenderer->sprite = IMG2Sprite::LoadNewSprite(IMG2Sprite::CapturePath(), 100);
}

void CookieLoader::Bind(engine::ClassBinder<CookieLoader>& b) { b.field("MyRenderer", &CookieLoader::MyRenderer); }
ENGINE_REGISTER_COMPONENT(CookieLoader);
