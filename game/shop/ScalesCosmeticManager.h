#pragma once
#include <vector>

#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"
#include "game/shop/HubFollower.h"

namespace engine {
class GameObject;
}

// Shows the scales model of "SelectedScales" and follows every buy or selection in the shop.
class ScalesCosmeticManager : public engine::Component {
public:
    std::vector<engine::GameObject*> Scales;  // entries may be absent
    bool isOff = false;

    void CheckScales();
    // Hides the selected model, or shows it again; each call flips isOff.
    void TurnOff();

    static void Bind(engine::ClassBinder<ScalesCosmeticManager>& b);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    HubFollower _hub;
};
