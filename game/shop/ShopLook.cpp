/*
 * Switches objects on and off and swaps their sprites, passing over null pointers.
 */
#include "game/shop/ShopLook.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"

namespace shoplook {

void Show(engine::GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

void SetSprite(engine::GameObject* o, engine::Sprite* s) {
    if (!o) return;
    // An Image wins when the object has both; with neither, nothing changes.
    if (auto* image = o->GetComponent<engine::Image>()) image->sprite = s;
    else if (auto* r = o->GetComponent<engine::SpriteRenderer>()) r->sprite = s;
}

void ShowOnly(const std::vector<engine::GameObject*>& pool, int selected) {
    // An index outside the pool, such as -1, matches no entry and so hides them all.
    for (std::size_t i = 0; i < pool.size(); ++i) Show(pool[i], static_cast<int>(i) == selected);
}

}  // namespace shoplook
