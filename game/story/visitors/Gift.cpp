/*
 * Registers the gift type and binds its five fields by name, each under a string equal to the
 * member it sets.
 */
#include "game/story/visitors/Gift.h"

#include "engine/core/Registry.h"

void Gift::Bind(engine::ClassBinder<Gift>& b) {
    b.field("CongratulationsEN", &Gift::CongratulationsEN);
    b.field("CongratulationsRU", &Gift::CongratulationsRU);
    b.field("UnlockItemPPID", &Gift::UnlockItemPPID);
    b.field("AmountOfMoney", &Gift::AmountOfMoney);
    b.field("VisualCongrat", &Gift::VisualCongrat);
}
ENGINE_REGISTER_TYPE(Gift);
