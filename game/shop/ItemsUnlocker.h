#pragma once
#include <string>
#include <vector>

#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"

// Puts items on sale when the story calls it (bound in the scene data).
class ItemsUnlocker : public engine::Component {
public:
    std::vector<std::string> _itemsPPID;

    void UnlockByIndex(int index);
    void UnlockAll();

    static void Bind(engine::ClassBinder<ItemsUnlocker>& b);

private:
    static void Unlock(const std::string& key);
};
