#pragma once
#include <vector>

#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

// The day's tips jar: shows the design of "SelectedTipsBoxes" once, when created.
class TipsBoxes : public engine::Component {
public:
    std::vector<engine::GameObject*> Boxes;

    static void Bind(engine::ClassBinder<TipsBoxes>& b);

protected:
    void Awake() override;
};
