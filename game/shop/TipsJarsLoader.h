#pragma once
#include <vector>

#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"
#include "game/shop/HubFollower.h"

namespace engine {
class GameObject;
}

// Shows the tips jar of "SelectedTipsBoxes" and follows every buy or selection in the shop.
class TipsJarsLoader : public engine::Component {
public:
    std::vector<engine::GameObject*> Jars;
    bool isOff = false;

    void CheckJars();
    // Hides the selected jar, or shows it again; each call flips isOff.
    void TurnOff();

    static void Bind(engine::ClassBinder<TipsJarsLoader>& b);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    HubFollower _hub;
};
