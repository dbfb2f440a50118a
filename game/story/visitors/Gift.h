#pragma once
#include <string>

#include "engine/core/BindFwd.h"

// One gift a story effect hands out: money, an item, a congratulation.
struct Gift {
    std::string CongratulationsEN;
    std::string CongratulationsRU;
    // A store key set to 1 (an item unlocked); empty for none.
    std::string UnlockItemPPID;
    int AmountOfMoney = 0;
    bool VisualCongrat = false;

    static void Bind(engine::ClassBinder<Gift>& b);
};
