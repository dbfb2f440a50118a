#include "game/rewards/DailyGifts.h"

#include "engine/core/Registry.h"

void DailyGifts::TryGiveGift() {}

void DailyGifts::Bind(engine::ClassBinder<DailyGifts>& b) { b.method("TryGiveGift", &DailyGifts::TryGiveGift); }
ENGINE_REGISTER_COMPONENT(DailyGifts);
