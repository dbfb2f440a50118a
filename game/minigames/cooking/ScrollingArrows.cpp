/*
 * Slides a container sideways by tweening its anchored x position one step per click, in the
 * direction given by the sign.
 */
#include "game/minigames/cooking/ScrollingArrows.h"

#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

void ScrollingArrows::MoveRect(int direction) {
    if (!_container) return;
    // Measured from where the row is now, not from where a running slide would end: at -120 with a
    // step of 300, direction -1 aims for -420.
    const float to = _container->anchoredPosition.x + _step * static_cast<float>(direction);
    engine::Tweens::AnchorX(_container, to, _duration).RealTime().TieTo(this);
}

void ScrollingArrows::Bind(engine::ClassBinder<ScrollingArrows>& b) {
    b.field("_container", &ScrollingArrows::_container);
    b.field("_step", &ScrollingArrows::_step);
    b.field("_duration", &ScrollingArrows::_duration);
    b.method("OnLeftArrowClicked", &ScrollingArrows::OnLeftArrowClicked);
    b.method("OnRightArrowClicked", &ScrollingArrows::OnRightArrowClicked);
}
ENGINE_REGISTER_COMPONENT(ScrollingArrows);
