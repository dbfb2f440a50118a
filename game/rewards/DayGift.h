#pragma once
#include "engine/core/BindFwd.h"
#include "engine/core/BoundEvent.h"

namespace engine {
class Animator;
class Image;
class Text;
}  // namespace engine

// One gift day as the scene data lists it; the row's length is the number of days.
struct DayGift {
    engine::Animator* Stars = nullptr;
    engine::Image* BackGround = nullptr;
    engine::Text* Text = nullptr;
    engine::Image* Mask = nullptr;
    engine::BoundEvent UnlockAction;

    static void Bind(engine::ClassBinder<DayGift>& b);
};
