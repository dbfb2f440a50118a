#pragma once
#include <string>
#include <vector>

#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"
#include "game/shop/HubFollower.h"

namespace engine {
class GameObject;
}

// Shows the object of a slot's selected item ("Selected" + PPSlotName) and hides the rest of
// the pool. With IgnoreZero slot value 0 shows nothing and value v shows entry v - 1. Follows
// the shop's buys and selections when the scene has the shop's hub.
class SlotObjectsLoader : public engine::Component {
public:
    std::vector<engine::GameObject*> LoadingPool;
    std::string PPSlotName;
    bool IgnoreZero = false;

    void Refresh();

    static void Bind(engine::ClassBinder<SlotObjectsLoader>& b);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    HubFollower _hub;
};
