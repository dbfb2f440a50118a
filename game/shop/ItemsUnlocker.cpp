/*
 * Raises the stored state of listed items from below zero to 0, one by index or all at once. Both
 * public calls go through Unlock, so repeating them changes nothing further.
 */
#include "game/shop/ItemsUnlocker.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "game/progress/SaveStore.h"

// Only an item not offered or out of stock goes on sale: one the player owns stays owned.
void ItemsUnlocker::Unlock(const std::string& key) {
    if (key.empty()) return;
    // -1 becomes 0, while 1 stays 1.
    if (SaveStore::GetInt(key) < 0) SaveStore::SetInt(key, 0);
}

void ItemsUnlocker::UnlockByIndex(int index) {
    // The index comes from outside, so a wrong one is logged and ignored.
    if (index < 0 || index >= static_cast<int>(_itemsPPID.size())) {
        engine::LogError("ItemsUnlocker: no item " + std::to_string(index));
        return;
    }
    Unlock(_itemsPPID[index]);
}

void ItemsUnlocker::UnlockAll() {
    // Lives until the function returns and so spans all the writes of the loop.
    SaveStore::Batch unlock;
    for (const std::string& key : _itemsPPID) Unlock(key);
}

void ItemsUnlocker::Bind(engine::ClassBinder<ItemsUnlocker>& b) {
    b.field("_itemsPPID", &ItemsUnlocker::_itemsPPID);
    b.method("UnlockByIndex", &ItemsUnlocker::UnlockByIndex);
    b.method("UnlockAll", &ItemsUnlocker::UnlockAll);
}
ENGINE_REGISTER_COMPONENT(ItemsUnlocker);
