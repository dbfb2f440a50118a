#pragma once
#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"

// The daily-gift controller of the menu. The menu asks it for today's gift at every start after
// the first.
class DailyGifts : public engine::Component {
public:
    // Gives today's gift when one is due.
    void TryGiveGift();

    static void Bind(engine::ClassBinder<DailyGifts>& b);
};
