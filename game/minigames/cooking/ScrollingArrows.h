#pragma once
#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"

namespace engine {
class RectTransform;
}

// Two arrow buttons sliding a row (the shelf) sideways by a step, also while the game is paused.
class ScrollingArrows : public engine::Component {
public:
    engine::RectTransform* _container = nullptr;
    float _step = 300;
    float _duration = 0.3f;

    void OnLeftArrowClicked() { MoveRect(1); }
    void OnRightArrowClicked() { MoveRect(-1); }
    void MoveRect(int direction);

    static void Bind(engine::ClassBinder<ScrollingArrows>& b);
};
