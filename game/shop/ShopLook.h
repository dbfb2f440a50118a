#pragma once
#include <vector>

namespace engine {
class GameObject;
class Sprite;
}  // namespace engine
class UpgradesEvents;

// Small drawing helpers shared by the cosmetic displays.
namespace shoplook {

// Shows or hides an object; an absent one is skipped.
void Show(engine::GameObject* o, bool shown);
// Puts a sprite on the object's Image or SpriteRenderer, whichever it has.
void SetSprite(engine::GameObject* o, engine::Sprite* s);
// Entry i of a list, or null when i is outside it.
template <class T> T* At(const std::vector<T*>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(i)] : nullptr;
}
// Shows exactly the entry `selected` of the pool (absent entries skipped).
void ShowOnly(const std::vector<engine::GameObject*>& pool, int selected);

}  // namespace shoplook
